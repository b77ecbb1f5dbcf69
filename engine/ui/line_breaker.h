#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Where a text's lines break: greedy filling of a width, with the rules Chinese (and other
// CJK) text is set by.
//
// - Lines break at spaces, between CJK characters and between a CJK character and a word;
//   never inside a word, nor between two pieces of one word that carry different styles.
// - A closing mark (，。！？；：、）》」』… and the like, full-width or not) never starts a line,
//   and an opening mark (（《「『“ …) never ends one: the break moves back to the last place
//   that keeps the mark with its character.
// - The last line of a paragraph never holds a single word or CJK character (with its closing
//   marks) alone, when the line above can spare it company within the width: the nearest
//   piece comes down, or in a centred text the last two lines are evened out (the last no
//   wider than the one above).
//
// A break that no rule allows within the width is taken at the width all the same, and a word
// wider than the width overflows its line.
class LineBreaker {
 public:
  // One unbreakable piece: a word, a space, one CJK character or a line break.
  struct Token {
    std::string text;  // empty for a line break
    std::size_t span = 0;
    float width = 0;
    bool space = false;
    bool newline = false;
    bool cjk = false;
  };

  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  // One line: the tokens [begin, end) of the input, without the spaces at a wrap.
  struct Line {
    std::size_t begin = 0;
    std::size_t end = 0;
    float width = 0;
    std::size_t lineBreak = kNone;  // the line-break token that ends it, if one does
  };

  // Appends the tokens of `text` (one style, `span`) to `out`, widths left 0.
  static void Tokenize(std::string_view text, std::size_t span, std::vector<Token>& out);

  // Lines of `tokens` (widths measured) within `maxWidth`; without `wrap` only line breaks
  // start lines; `centred` for a text set centred (see the last line above). Always at least
  // one line.
  static std::vector<Line> Break(const std::vector<Token>& tokens, float maxWidth, bool wrap,
                                 bool centred = false);

  // A token that may not start a line (it begins with a closing mark).
  static bool IsClosing(const Token& t);
  // A token that may not end a line (it ends with an opening mark).
  static bool IsOpening(const Token& t);
};

}  // namespace engine
