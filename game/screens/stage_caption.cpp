/*
 * Builds localised captions by fetching a text by key and filling in one value.
 */
#include "game/screens/stage_caption.h"

#include <cstdint>

#include "game/data/language_manager.h"
#include "game/data/text_format.h"
#include "game/data/utils.h"

namespace game {

std::string LocalizedFormat(std::string_view key, const std::string& value) {
  std::string text = LanguageManager::Instance().GetText(key);
  return TextFormat::Format(text, {value}).value_or(text);
}

std::string StreakExpiryText(float seconds) {
  // The cast drops the fraction, so 59.9 seconds counts as 59.
  return LocalizedFormat("win_streak_expire",
                         Utils::sec_to_hms(static_cast<std::int64_t>(seconds)));
}

}  // namespace game
