#pragma once

#include <string>
#include <string_view>

namespace game {

// Texts by direct lookup in the language table, for text widgets and formatted texts.
//
// Unlike LanguageManager, the device's language always decides (the development override does
// not apply), an empty text stays empty, and only backslash-n is turned into a line break.
struct TextUtils {
  // The text of `id` in the device's language; `id` itself when the table has no such row.
  static std::string getMulitText(std::string_view id);
  // getMulitText(id) with its {0} replaced by `value` (a malformed text is returned as it is).
  static std::string FormatMulitText(std::string_view id, std::string_view value);
  static std::string FormatMulitText(std::string_view id, long long value);
  static std::string FormatMulitText(std::string_view id, int value) {
    return FormatMulitText(id, static_cast<long long>(value));
  }
  static std::string FormatMulitText(std::string_view id, const char* value) {
    return FormatMulitText(id, std::string_view(value));
  }
  static std::string FormatMulitText(std::string_view id, const std::string& value) {
    return FormatMulitText(id, std::string_view(value));
  }
  // The counted text `id` (GLanguage::Counted) in the form that fits `count`, with {0} = count.
  static std::string FormatCountText(std::string_view id, long long count);

  // Widget forms: the widget's text becomes the text of `id` (with {0} = value). Any widget
  // with SetText(std::string) will do (engine::Text on screens); kept as templates so the
  // game data stays off the presentation libraries.
  template <class Widget>
  static Widget& SetMulitText(Widget& widget, std::string_view id) {
    widget.SetText(getMulitText(id));
    return widget;
  }
  template <class Widget, class Value>
  static Widget& ReplaceMulitText(Widget& widget, std::string_view id, const Value& value) {
    widget.SetText(FormatMulitText(id, value));
    return widget;
  }
};

}  // namespace game
