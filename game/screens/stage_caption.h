#pragma once

#include <string>
#include <string_view>

namespace game {

// The localised text of `key` with its {0} replaced by `value` (the text as it stands when it
// does not format).
std::string LocalizedFormat(std::string_view key, const std::string& value);

// The win streak's expiry line for `seconds` left ("Streak ends in 05:12:09").
std::string StreakExpiryText(float seconds);

// "Stage {0}" in the player's language for `stage`.
inline std::string StageCaption(int stage) {
  return LocalizedFormat("common_stage", std::to_string(stage));
}

}  // namespace game
