#include "game/screens/stage_caption.h"

#include "game/data/language_manager.h"
#include "game/data/text_format.h"

namespace game {

std::string LocalizedFormat(std::string_view key, const std::string& value) {
  std::string text = LanguageManager::Instance().GetText(key);
  return TextFormat::Format(text, {value}).value_or(text);
}

}  // namespace game
