/*
 * Renders an event's outcome as one line of JSON and appends it to a stream that is flushed after
 * each line. The ordered JSON type keeps keys in insertion order, so the event name comes first,
 * then its params, then either the drop reason or the services.
 */
#include "game/analytics/analytics_event_log.h"

#include <nlohmann/json.hpp>

#include "game/analytics/queued_event.h"

namespace game {

AnalyticsEventLog::AnalyticsEventLog(const std::string& path, std::string& error)
    : out_(path, std::ios::binary | std::ios::trunc) {
  if (!out_) error = path + ": cannot be written";
}

std::string AnalyticsEventLog::Line(const AnalyticOutcome& outcome) {
  nlohmann::ordered_json line = {{"event", outcome.name}};
  if (outcome.params) {
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const auto& [key, value] : *outcome.params) params[key] = AnalyticValueJson(value);
    line["params"] = std::move(params);
  }
  if (!outcome.dropped.empty()) {
    line["dropped"] = outcome.dropped;
  } else {
    nlohmann::ordered_json services = nlohmann::ordered_json::object();
    for (const auto& s : outcome.services) {
      services[s.name] = s.delivered ? (s.name == "engine" ? "received" : "delivered") : s.why;
    }
    line["services"] = std::move(services);
  }
  // An indent of -1 keeps the dump on one line, and the replace handler writes U+FFFD for invalid
  // UTF-8 instead of throwing.
  return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void AnalyticsEventLog::Write(const AnalyticOutcome& outcome) {
  if (!out_) return;
  out_ << Line(outcome) << '\n';
  out_.flush();
}

}  // namespace game
