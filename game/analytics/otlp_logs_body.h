#pragma once

#include <map>
#include <string>
#include <vector>

#include "game/analytics/queued_event.h"

namespace game {

// Who sends: the resource every batch is tagged with.
struct OtlpResource {
  std::string serviceName = "brickvolley";
  std::string serviceVersion;
  std::string installId;
};

// Writes a batch as the JSON body of an OTLP/HTTP logs export (POST {collector}/v1/logs):
// one resource, one scope per consumer ("brickvolley.app", "brickvolley.social",
// "brickvolley.attribution") holding one log record per event that consumer takes. A record
// carries the event's name (eventName, body and the "event.name" attribute) and its
// parameters as typed attributes, converted the way each service takes them:
//   app          int → intValue, float → doubleValue, anything else → stringValue (its text)
//   social       as they are (intValue, doubleValue, boolValue, stringValue)
//   attribution  "attribution.token" from `tokens`, then every parameter as its text
// 64-bit integers are decimal strings, as the protobuf JSON mapping writes them.
std::string OtlpLogsBody(const OtlpResource& resource, const std::vector<QueuedEvent>& events,
                         const std::map<std::string, std::string>& tokens);

// The scope name of a consumer bit.
const char* OtlpScopeName(AnalyticsConsumer consumer);

}  // namespace game
