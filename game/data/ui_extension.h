#pragma once

#include <string_view>

#include "game/data/language_manager.h"

namespace game {

// Text helpers on widgets through the LanguageManager path.
struct UIExtension {
  // The widget's text becomes LanguageManager's text of `key`. Any widget with
  // SetText(std::string) will do (engine::Text on screens).
  template <class Widget>
  static Widget& LocalizationText(Widget& widget, std::string_view key) {
    widget.SetText(LanguageManager::Instance().GetText(key));
    return widget;
  }
};

}  // namespace game
