#pragma once

#include <fstream>
#include <string>

#include "game/analytics/analytic_outcome.h"

namespace game {

// The --analytics-log file: one JSON line per event that reached the entry point, so a
// designer sees what a build sends and why:
//   {"event":"level_clear","params":{"level":7,"result":true,"star":3},
//    "services":{"app":"delivered","social":"delivered","engine":"received",
//                "attribution":"no attribution row"}}
//   {"event":"click_revive","dropped":"no consent"}
// Lines are flushed as written, so a killed run keeps them. Tokens never appear.
class AnalyticsEventLog {
 public:
  // Opens (truncating) `path`; `error` says why when it cannot.
  AnalyticsEventLog(const std::string& path, std::string& error);
  void Write(const AnalyticOutcome& outcome);
  // The line Write writes, without its line end.
  static std::string Line(const AnalyticOutcome& outcome);

 private:
  std::ofstream out_;
};

}  // namespace game
