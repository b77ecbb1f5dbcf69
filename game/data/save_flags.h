#pragma once

#include "game/data/game_config.h"
#include "game/data/timer_config.h"

namespace game {

// The flags stored beside the player record (keys in GameConfig), with their defaults as the
// readers pass them to GetBool, and the save state's own fixed values.
struct SaveFlags {
  // The win-streak booster reached its top level once.
  static constexpr const char* kSkipBooster = GameConfig::SKIPBOOSTER;
  static constexpr bool kSkipBoosterDefault = false;
  // The skin buttons still show their reminder mark.
  static constexpr const char* kSkinCircle = GameConfig::SKIN_CIRCLE;
  static constexpr bool kSkinCircleDefault = true;
  // The player accepted the data-use consent.
  static constexpr const char* kGdpr = GameConfig::GDPR;
  static constexpr bool kGdprDefault = false;
  // The player has answered the consent page (accepted, saved or closed it), so the first
  // start's page does not open again.
  static constexpr const char* kGdprAnswered = "GDPR_ANSWERED";
  static constexpr bool kGdprAnsweredDefault = false;

  // The earlier version's record: this key in this file, imported once.
  static constexpr const char* kLegacyFile = "SaveData.es3";
  static constexpr const char* kLegacyKey = "bricks.es3";
  // How long the win-streak timer runs, and the booster's top level.
  static constexpr float kBoosterSeconds = 86400;
  static constexpr int kTopBoosterLevel = 5;
};

}  // namespace game
