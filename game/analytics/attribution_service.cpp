/*
 * Takes an attribution from a JSON document or from Feed and hands it to the callbacks. Start and
 * Feed only leave it in pending_; Poll delivers it once, and not before Start has succeeded. One
 * table of names and member pointers drives both the reading of the document and the order in
 * Fields.
 */
#include "game/analytics/attribution_service.h"

#include <fstream>

#include <nlohmann/json.hpp>

namespace game {

namespace {

// The report's fields, in its order, with where each is kept.
constexpr std::pair<const char*, std::string AttributionInfo::*> kFields[] = {
    {"trackerName", &AttributionInfo::trackerName},
    {"trackerToken", &AttributionInfo::trackerToken},
    {"network", &AttributionInfo::network},
    {"campaign", &AttributionInfo::campaign},
    {"adgroup", &AttributionInfo::adgroup},
    {"creative", &AttributionInfo::creative},
    {"clickLabel", &AttributionInfo::clickLabel},
    {"adid", &AttributionInfo::adid},
};

std::optional<AttributionInfo> ReadDocument(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot be read";
    return std::nullopt;
  }
  // With exceptions off, malformed text parses to a discarded value, which is not an object and so
  // fails the check below too.
  nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  if (!doc.is_object()) {
    error = path + ": not a JSON object";
    return std::nullopt;
  }
  AttributionInfo info;
  for (const auto& [name, field] : kFields) {
    auto it = doc.find(name);
    if (it == doc.end()) continue;
    if (!it->is_string()) {
      error = path + ": \"" + name + "\" is not a text";
      return std::nullopt;
    }
    info.*field = it->get<std::string>();
  }
  return info;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> AttributionInfo::Fields() const {
  std::vector<std::pair<std::string, std::string>> fields;
  for (const auto& [name, field] : kFields) {
    if (!(this->*field).empty()) fields.emplace_back(name, this->*field);
  }
  return fields;
}

bool AttributionService::Start(const Config& config, std::string& error) {
  if (started_) return true;
  if (config.appToken.empty()) {
    error = "no app token is set";
    return false;
  }
  if (!config.document.empty()) {
    auto info = ReadDocument(config.document, error);
    if (!info) return false;
    pending_ = std::move(info);
  }
  production_ = config.production;
  started_ = true;
  return true;
}

void AttributionService::Feed(AttributionInfo info) {
  // Only the latest is kept: a second Feed before the next Poll replaces the first.
  pending_ = std::move(info);
}

void AttributionService::Poll() {
  if (!started_ || !pending_) return;
  AttributionInfo info = std::move(*pending_);
  // Cleared before the callbacks run, so an attribution that one of them feeds stays for the next
  // Poll.
  pending_.reset();
  if (onAdid_ && !info.adid.empty()) onAdid_(info.adid);
  if (onAttribution_) onAttribution_(info);
}

}  // namespace game
