#pragma once

#include <chrono>
#include <cstddef>
#include <string>

namespace game {

// Where analytics go and how hard the game tries. Every address is a setting: the command
// line writes the process defaults, the environment fills what it left empty (BV_* names
// below), and the remote settings may name a collector when neither did.
struct AnalyticsSettings {
  // OTLP/HTTP collector base address; events are posted to {collector}/v1/logs. Empty: nothing
  // leaves the machine. https, or http to this machine only. (BV_ANALYTICS_COLLECTOR)
  std::string collector;
  // Host (and port) of the install-referrer endpoint; empty: no report. (BV_REFERRER_HOST)
  std::string referrerHost;
  // A certificate bundle trusted instead of the system's, for the collector and the referrer
  // endpoint (a studio's own CA; tests trust their self-signed certificate). (BV_ANALYTICS_CA)
  std::string caFile;
  // The attribution stand-in's document (JSON: the attribution fields and "adid"); empty: the
  // service never reports an attribution. (BV_ATTRIBUTION_DOC)
  std::string attributionDocument;
  // The attribution service's app token; empty: that service does not start.
  // (BV_ATTRIBUTION_APP_TOKEN)
  std::string attributionAppToken;
  // One JSON line per event reaching the entry point, with what became of it.
  std::string eventLogPath;
  std::string packageName = "com.brickvolley.game";

  // The disk queue keeps at most this many events; beyond it the oldest go, and are counted.
  std::size_t queueCap = 20000;
  std::size_t batchSize = 500;
  std::chrono::milliseconds requestTimeout{10000};
  std::chrono::milliseconds retryFirst{1000};
  std::chrono::milliseconds retryMax{60000};

  // The values the command line set for engines made from now on.
  static AnalyticsSettings& ProcessDefaults();
  // `base` with its empty addresses filled from the environment.
  static AnalyticsSettings WithEnvironment(AnalyticsSettings base);
};

}  // namespace game
