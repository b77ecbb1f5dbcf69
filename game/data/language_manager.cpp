/*
 * Builds one map of texts from the language table and answers lookups from it. InitText picks the
 * language, fills the map and gives the sprite library a callback into GetText, so painted words
 * come from the same map. The map keeps raw text and escapes are decoded at each lookup.
 * SetTestConfig has to come before InitText to take effect.
 */
#include "game/data/language_manager.h"

#include "engine/art/sprite_library.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/data/template_manager.h"
#include "game/data/text_format.h"

namespace game {

LanguageManager::LanguageManager(engine::Engine& engine) : engine_(engine) {}

LanguageManager& LanguageManager::Instance() {
  return engine::Engine::Current().Get<LanguageManager>();
}

bool LanguageManager::IsChinese(engine::SystemLanguage language) {
  return language == engine::SystemLanguage::Chinese ||
         language == engine::SystemLanguage::ChineseSimplified ||
         language == engine::SystemLanguage::ChineseTraditional;
}

void LanguageManager::SetTestConfig(bool useTestConfig, engine::SystemLanguage language) {
  useTestConfig_ = useTestConfig;
  testLanguage_ = language;
}

void LanguageManager::InitText() {
  language_ = useTestConfig_ ? testLanguage_ : engine_.Get<engine::Device>().systemLanguageValue();
  const bool chinese = IsChinese(language_);
  // Cleared first, so running InitText again leaves no texts of the former language.
  _textDic.clear();
  for (const LanguageTemplate& row : engine_.Get<TemplateManager>().GetLanguageTemplate()) {
    const std::string& text = chinese ? row.cn : row.en;
    // An empty cell stores the id as its own text; a repeated id keeps the last row.
    _textDic.insert_or_assign(row.id, text.empty() ? row.id : text);
  }
  // Pictures with words in them (the turn's grade words) are painted in this language.
  engine_.Get<engine::SpriteLibrary>().SetTextSource(
      [this](std::string_view key) { return GetText(key); });
}

std::optional<std::string> LanguageManager::GetText(const char* key) const {
  if (!key) return std::nullopt;
  // The explicit string_view selects the other overload; passing key itself would call this one
  // again.
  return GetText(std::string_view(key));
}

std::string LanguageManager::GetText(std::string_view key) const {
  if (key.empty()) return {};
  auto it = _textDic.find(key);
  if (it == _textDic.end() || it->second.empty()) return std::string(key);
  if (auto decoded = TextFormat::DecodeEscapes(it->second)) return *decoded;
  engine::Log::Error("Template/LanguageTemplate: the text of \"", key,
                     "\" has a bad escape sequence");
  return it->second;
}

}  // namespace game
