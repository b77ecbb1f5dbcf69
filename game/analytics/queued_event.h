#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "game/analytics/analytic_value.h"

namespace game {

// The pipeline's consumers; an event carries the set of those that take it.
enum AnalyticsConsumer : std::uint8_t {
  kConsumerApp = 1,
  kConsumerSocial = 2,
  kConsumerAttribution = 4,
};

// One event waiting in the queue: what was sent, when, and for which consumers. Tokens are
// not kept here: the attribution one is looked up when the batch is written.
struct QueuedEvent {
  std::string name;
  std::optional<AnalyticParams> params;
  std::int64_t timeUnixNano = 0;
  std::uint8_t consumers = 0;

  // The queue file's form: {"n":name,"t":time,"c":consumers,"p":{key:{"i"|"d"|"b"|"s":v}}}.
  std::string ToStored() const;
  // Nothing when `text` is not a stored event.
  static std::optional<QueuedEvent> FromStored(const std::string& text);
};

// A parameter value as JSON of its own type (7, 0.5, true, "text"), for the event log.
nlohmann::json AnalyticValueJson(const AnalyticValue& value);

}  // namespace game
