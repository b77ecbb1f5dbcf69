#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/engine_system.h"
#include "engine/platform/device.h"

namespace engine {
class Engine;
}

namespace game {

// The texts of this run, chosen once at start-up from the language table.
//
// One instance per engine (LanguageManager::Instance()). Chinese devices (Chinese, Chinese
// Simplified, Chinese Traditional) read the `cn` column, every other device `en`; the
// development override (SetTestConfig, set by the development switches) replaces the device
// language for this path only, not for TextUtils.
class LanguageManager : public engine::EngineSystem {
 public:
  explicit LanguageManager(engine::Engine& engine);
  static LanguageManager& Instance();

  // Whether `language` reads the Chinese column.
  static bool IsChinese(engine::SystemLanguage language);

  // The development override: when `useTestConfig` is true, `language` is used by InitText
  // instead of the device's language.
  void SetTestConfig(bool useTestConfig, engine::SystemLanguage language);

  void Init() { InitText(); }
  // Builds the text map from the loaded language table (TemplateManager must be loaded).
  void InitText();

  // The text of `key`: nothing for no key; "" for ""; the key itself when the map has no
  // non-empty text for it; otherwise the text with its escape sequences decoded (a text that
  // does not decode is shown raw and logged: the table checker reports it).
  std::optional<std::string> GetText(const char* key) const;
  std::string GetText(std::string_view key) const;

  // The language InitText chose (after InitText).
  engine::SystemLanguage language() const { return language_; }
  std::size_t size() const { return _textDic.size(); }

 private:
  engine::Engine& engine_;
  bool useTestConfig_ = false;
  engine::SystemLanguage testLanguage_ = engine::SystemLanguage::English;
  engine::SystemLanguage language_ = engine::SystemLanguage::English;
  std::map<std::string, std::string, std::less<>> _textDic;
};

}  // namespace game
