/*
 * Keeps one process-wide set of defaults and fills empty settings from environment variables.
 */
#include "game/analytics/analytics_settings.h"

#include <cstdlib>

namespace game {

namespace {

void FillFromEnvironment(std::string& value, const char* name) {
  if (!value.empty()) return;
  if (const char* env = std::getenv(name)) value = env;
}

}  // namespace

AnalyticsSettings& AnalyticsSettings::ProcessDefaults() {
  // Built on the first call and shared by reference, so a write here is seen by later callers.
  static AnalyticsSettings defaults;
  return defaults;
}

// base is a copy, so filling it leaves the caller's own settings as they were.
AnalyticsSettings AnalyticsSettings::WithEnvironment(AnalyticsSettings base) {
  FillFromEnvironment(base.collector, "BV_ANALYTICS_COLLECTOR");
  FillFromEnvironment(base.referrerHost, "BV_REFERRER_HOST");
  FillFromEnvironment(base.caFile, "BV_ANALYTICS_CA");
  FillFromEnvironment(base.attributionDocument, "BV_ATTRIBUTION_DOC");
  FillFromEnvironment(base.attributionAppToken, "BV_ATTRIBUTION_APP_TOKEN");
  return base;
}

}  // namespace game
