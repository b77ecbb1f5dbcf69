/*
 * Looks a text up in the language table, picks the Chinese or English column by the device's
 * language, and fills {0}. The number overloads turn their value into text and end in the string
 * overload, which starts from getMulitText.
 */
#include "game/data/text_utils.h"

#include "engine/core/engine.h"
#include "engine/platform/device.h"
#include "game/data/g_language.h"
#include "game/data/language_manager.h"
#include "game/data/template_manager.h"
#include "game/data/text_format.h"

namespace game {

std::string TextUtils::getMulitText(std::string_view id) {
  engine::Engine& engine = engine::Engine::Current();
  const LanguageTemplate* row = engine.Get<TemplateManager>().GetLanguageTemplate().Find(id);
  if (!row) return std::string(id);
  const bool chinese =
      LanguageManager::IsChinese(engine.Get<engine::Device>().systemLanguageValue());
  return TextFormat::NewLines(chinese ? row->cn : row->en);
}

std::string TextUtils::FormatMulitText(std::string_view id, std::string_view value) {
  // Line breaks are converted before the value goes in, so a backslash-n inside `value` stays as
  // written.
  std::string text = getMulitText(id);
  auto formatted = TextFormat::Format(text, {std::string(value)});
  return formatted ? *formatted : text;
}

std::string TextUtils::FormatMulitText(std::string_view id, long long value) {
  return FormatMulitText(id, std::to_string(value));
}

std::string TextUtils::FormatCountText(std::string_view id, long long count) {
  // `count` is used twice: it picks the form, then fills {0} in that form's text.
  return FormatMulitText(GLanguage::ForCount(id, count), count);
}

}  // namespace game
