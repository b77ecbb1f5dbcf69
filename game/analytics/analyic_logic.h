#pragma once

#include <string>

#include "game/analytics/analyic_type.h"
#include "game/data/prop.h"

namespace game {

// The shortcuts screens and controllers report through: each builds one catalogue event and
// hands it to AnalyticManager::LogEvent. Main thread only; no state of its own.
class AnalyicLogic {
 public:
  // The bare event named after `type` ("click_revive").
  static void logEvent(AnalyicType type);
  // "level_clear" {level, result, star}: a stage ended, won (result true) or lost.
  static void logLevelClear(int level, bool result, int star);
  // "prop_used" {level, type}: a held prop count changes (`type` is the Prop value).
  static void logPropUse(int level, Prop type);
  // "lucky_draw_result" {multiple, reward}: the wheel's tier and the won item's id.
  static void logLuckDraw(int multiple, const std::string& reward);
  // "stage_slot_result" {gem}: the diamonds the slot pays.
  static void logSlots(int gem);
  // The event named after `type` with {ball}: a skin screen action on skin `ball`.
  static void logSkin(AnalyicType type, int ball);
  // "Level_clear_<stage>": the player advanced to `stage`.
  static void logLevelReached(int stage);
};

}  // namespace game
