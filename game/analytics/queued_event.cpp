/*
 * Turns queued events into JSON text and back for the queue file. ToStored wraps each parameter in
 * a one-key object naming its type, and FromStored checks the shape of each field before reading
 * it, so text of another shape gives nothing instead of an exception. A new value type needs a tag
 * in both StoredValue and ValueFromStored.
 */
#include "game/analytics/queued_event.h"

#include <nlohmann/json.hpp>

namespace game {

namespace {

nlohmann::json StoredValue(const AnalyticValue& v) {
  if (v.isInt()) return {{"i", v.asInt()}};
  if (v.isFloat()) return {{"d", v.asFloat()}};
  if (v.isBool()) return {{"b", v.asBool()}};
  return {{"s", v.asText()}};
}

// The tag decides the type, not the look of the number: {"d":3} comes back as the double 3.0,
// while {"i":3} stays an integer.
std::optional<AnalyticValue> ValueFromStored(const nlohmann::json& j) {
  if (!j.is_object() || j.size() != 1) return std::nullopt;
  const auto it = j.begin();
  const std::string& kind = it.key();
  const nlohmann::json& v = it.value();
  if (kind == "i" && v.is_number_integer()) return AnalyticValue(v.get<std::int64_t>());
  if (kind == "d" && v.is_number()) return AnalyticValue(v.get<double>());
  if (kind == "b" && v.is_boolean()) return AnalyticValue(v.get<bool>());
  if (kind == "s" && v.is_string()) return AnalyticValue(v.get<std::string>());
  return std::nullopt;
}

}  // namespace

nlohmann::json AnalyticValueJson(const AnalyticValue& value) {
  return std::visit([](const auto& v) { return nlohmann::json(v); }, value.storage());
}

std::string QueuedEvent::ToStored() const {
  nlohmann::json j = {{"n", name}, {"t", timeUnixNano}, {"c", consumers}};
  // Absent params leave out "p", while present but empty ones write "p":{}, so the two stay
  // distinct when read back.
  if (params) {
    nlohmann::json p = nlohmann::json::object();
    for (const auto& [key, value] : *params) p[key] = StoredValue(value);
    j["p"] = std::move(p);
  }
  // Event "win" at time 5 for consumers 3 with level 7 gives
  // {"c":3,"n":"win","p":{"level":{"i":7}},"t":5}, on one line with sorted keys.
  return j.dump();
}

std::optional<QueuedEvent> QueuedEvent::FromStored(const std::string& text) {
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (!j.is_object() || !j.contains("n") || !j["n"].is_string() || !j.contains("t") ||
      !j["t"].is_number_integer() || !j.contains("c") || !j["c"].is_number_unsigned()) {
    return std::nullopt;
  }
  QueuedEvent e;
  e.name = j["n"].get<std::string>();
  e.timeUnixNano = j["t"].get<std::int64_t>();
  e.consumers = static_cast<std::uint8_t>(j["c"].get<unsigned>());
  if (auto p = j.find("p"); p != j.end()) {
    if (!p->is_object()) return std::nullopt;
    AnalyticParams params;
    for (const auto& [key, stored] : p->items()) {
      auto value = ValueFromStored(stored);
      // One unreadable parameter rejects the whole event, so it is not sent with part of its data
      // gone.
      if (!value) return std::nullopt;
      params.emplace(key, std::move(*value));
    }
    e.params = std::move(params);
  }
  return e;
}

}  // namespace game
