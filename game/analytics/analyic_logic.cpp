/*
 * Turns typed calls from the game into an event name with parameters and passes them to the
 * current engine's AnalyticManager. No checks are made here: build type and consent are decided
 * there.
 */
#include "game/analytics/analyic_logic.h"

#include "game/analytics/analytic_manager.h"

namespace game {

namespace {

// Looked up on each call instead of being kept, so no reference outlives the engine it came from.
AnalyticManager& Manager() {
  return AnalyticManager::Instance();
}

// A value outside the catalogue gives an empty name, which AnalyticManager ignores without
// reporting an outcome.
std::string NameOf(AnalyicType type) {
  return std::string(AnalyicTypeName(type));
}

}  // namespace

void AnalyicLogic::logEvent(AnalyicType type) {
  Manager().LogEvent(NameOf(type));
}

void AnalyicLogic::logLevelClear(int level, bool result, int star) {
  Manager().LogEvent(NameOf(AnalyicType::level_clear),
                     AnalyticParams{{"level", level}, {"result", result}, {"star", star}});
}

void AnalyicLogic::logPropUse(int level, Prop type) {
  Manager().LogEvent(NameOf(AnalyicType::prop_used), "level", level, "type",
                     static_cast<int>(type));
}

void AnalyicLogic::logLuckDraw(int multiple, const std::string& reward) {
  Manager().LogEvent(NameOf(AnalyicType::lucky_draw_result), "multiple", multiple, "reward",
                     reward);
}

void AnalyicLogic::logSlots(int gem) {
  Manager().LogEvent(NameOf(AnalyicType::stage_slot_result), "gem", gem);
}

void AnalyicLogic::logSkin(AnalyicType type, int ball) {
  Manager().LogEvent(NameOf(type), "ball", ball);
}

void AnalyicLogic::logLevelReached(int stage) {
  // The stage is part of the name, not a parameter, so stage 12 gives "Level_clear_12", an event
  // separate from level_clear.
  Manager().LogEvent("Level_clear_" + std::to_string(stage));
}

}  // namespace game
