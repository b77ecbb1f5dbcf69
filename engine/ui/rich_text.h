#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/color.h"

namespace engine {

// A stretch of text with one style, as the rich-text tags give it.
struct RichSpan {
  std::string text;
  std::optional<Color> color;  // none: the text's own colour
  bool bold = false;
  std::optional<float> size;  // none: the text's own size
  int link = -1;              // index into RichText::links
};

// Rich text split into styled spans. Tags: <color=#RRGGBB[AA]>…</color>, <b>…</b>,
// <size=N>…</size>, <a href=URL>…</a> (the href may be quoted). Tags nest; a closing tag
// closes the innermost open tag of its kind. Anything else that looks like a tag, and a tag
// with a bad value, is kept as text.
struct RichText {
  std::vector<RichSpan> spans;
  std::vector<std::string> links;

  static RichText Parse(std::string_view text);
  // The whole text as one span.
  static RichText Plain(std::string_view text);
};

}  // namespace engine
