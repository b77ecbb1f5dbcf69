#include "engine/ui/line_breaker.h"

#include <algorithm>
#include <iterator>

namespace engine {

namespace {

std::size_t Utf8Length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead >> 5) == 0x6) return 2;
  if ((lead >> 4) == 0xE) return 3;
  if ((lead >> 3) == 0x1E) return 4;
  return 1;
}

char32_t Decode(std::string_view ch) {
  const auto lead = static_cast<unsigned char>(ch[0]);
  if (ch.size() == 1) return lead;
  char32_t cp = lead & (0x3F >> (ch.size() - 1));
  for (std::size_t k = 1; k < ch.size(); ++k)
    cp = (cp << 6) | (static_cast<unsigned char>(ch[k]) & 0x3F);
  return cp;
}

// Characters of the CJK blocks (and full-width forms) may break anywhere.
bool IsCjk(std::string_view ch) {
  if (ch.size() < 3) return false;
  auto b0 = static_cast<unsigned char>(ch[0]);
  return b0 >= 0xE2 && !(b0 == 0xE2 && static_cast<unsigned char>(ch[1]) < 0xBA);
}

// Marks that belong to the character before them, and those that belong to the one after.
constexpr char32_t kClosing[] = {U'，', U'。', U'！', U'？', U'；', U'：', U'、', U'）', U'》',
                                 U'」', U'』', U'】', U'〕', U'〉', U'〗', U'］', U'｝', U'”',
                                 U'’',  U'…',  U'‥',  U'·',  U'・', U'％', U'．', U'～', U',',
                                 U'.',  U'!',  U'?',  U';',  U':',  U')',  U']',  U'}',  U'%'};
constexpr char32_t kOpening[] = {U'（', U'《', U'「', U'『', U'【', U'〔', U'〈', U'〖',
                                 U'［', U'｛', U'“',  U'‘',  U'(',  U'[',  U'{'};

template <std::size_t N>
bool In(const char32_t (&set)[N], char32_t cp) {
  return std::find(std::begin(set), std::end(set), cp) != std::end(set);
}

// The first and the last code point of a non-empty text.
char32_t First(std::string_view text) {
  return Decode(
      text.substr(0, std::min(Utf8Length(static_cast<unsigned char>(text[0])), text.size())));
}
char32_t Last(std::string_view text) {
  std::size_t at = text.size() - 1;
  while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) --at;
  return Decode(text.substr(at));
}

// Breaks the paragraph tokens [b, e) (no line break among them) into `lines`.
class Paragraph {
 public:
  Paragraph(const std::vector<LineBreaker::Token>& tokens, float maxWidth)
      : tokens_(tokens), maxWidth_(maxWidth) {}

  void Break(std::size_t b, std::size_t e, bool wrap, bool centred,
             std::vector<LineBreaker::Line>& lines) {
    const std::size_t first = lines.size();
    std::size_t s = b;
    float w = 0;
    for (std::size_t i = b; i < e; ++i) {
      const LineBreaker::Token& t = tokens_[i];
      if (wrap && !t.space && i > s && w + t.width > maxWidth_ + 0.01f) {
        std::size_t j = i;
        while (j > s && !MayBreakBefore(j)) --j;
        if (j == s && IsBetweenWords(i)) j = i;  // no place the marks allow: at the width
        if (j > s) {
          lines.push_back(Trimmed(s, j));
          s = SkipSpaces(j, i);
          w = Width(s, i);
        }
      }
      w += t.width;
    }
    lines.push_back(Trimmed(s, e));
    if (wrap && lines.size() - first >= 2) AvoidLoneLastLine(lines, centred);
  }

 private:
  // Tokens j-1 and j are not two styled pieces of one word.
  bool IsBetweenWords(std::size_t j) const {
    const LineBreaker::Token& a = tokens_[j - 1];
    const LineBreaker::Token& b = tokens_[j];
    return a.space || b.space || a.cjk || b.cjk;
  }

  bool MayBreakBefore(std::size_t j) const {
    const LineBreaker::Token& a = tokens_[j - 1];
    const LineBreaker::Token& b = tokens_[j];
    if (a.space || b.space) return true;
    return IsBetweenWords(j) && !LineBreaker::IsClosing(b) && !LineBreaker::IsOpening(a);
  }

  float Width(std::size_t from, std::size_t to) const {
    float w = 0;
    for (std::size_t i = from; i < to; ++i) w += tokens_[i].width;
    return w;
  }

  std::size_t SkipSpaces(std::size_t from, std::size_t to) const {
    while (from < to && tokens_[from].space) ++from;
    return from;
  }

  LineBreaker::Line Trimmed(std::size_t from, std::size_t to) const {
    while (to > from && tokens_[to - 1].space) --to;
    return {from, to, Width(from, to)};
  }

  // The last line holds one word or one CJK character (with its closing marks): the break
  // above it moves back, within the width, to the nearest place that gives it company, or in
  // a centred text on to the most even place whose last line is still no wider than the line
  // above.
  void AvoidLoneLastLine(std::vector<LineBreaker::Line>& lines, bool centred) const {
    LineBreaker::Line& last = lines.back();
    LineBreaker::Line& prev = lines[lines.size() - 2];
    int pieces = 0;
    for (std::size_t i = last.begin; i < last.end; ++i) {
      const LineBreaker::Token& t = tokens_[i];
      if (!t.space && !LineBreaker::IsClosing(t)) ++pieces;
    }
    if (pieces != 1) return;
    const std::size_t end = last.end;
    std::size_t best = LineBreaker::kNone;
    for (std::size_t k = prev.end - 1; k > prev.begin + 1; --k) {
      if (!MayBreakBefore(k)) continue;
      const float above = Trimmed(prev.begin, k).width;
      const float below = Trimmed(SkipSpaces(k, end), end).width;
      if (below > maxWidth_ + 0.01f) break;
      if (best != LineBreaker::kNone && below > above) break;
      best = k;
      if (!centred || below > above) break;
    }
    if (best == LineBreaker::kNone) return;
    prev = Trimmed(prev.begin, best);
    last = Trimmed(SkipSpaces(best, end), end);
  }

  const std::vector<LineBreaker::Token>& tokens_;
  float maxWidth_;
};

}  // namespace

void LineBreaker::Tokenize(std::string_view text, std::size_t span, std::vector<Token>& out) {
  std::string word;
  auto flushWord = [&] {
    if (!word.empty()) out.push_back({std::move(word), span});
    word.clear();
  };
  for (std::size_t i = 0; i < text.size();) {
    std::size_t n = std::min(Utf8Length(static_cast<unsigned char>(text[i])), text.size() - i);
    std::string_view ch(text.data() + i, n);
    i += n;
    if (ch == "\n" || ch == " " || IsCjk(ch)) {
      flushWord();
      Token t{std::string(ch == "\n" ? "" : ch), span};
      t.space = ch == " ";
      t.newline = ch == "\n";
      t.cjk = !t.space && !t.newline;
      out.push_back(std::move(t));
    } else {
      word.append(ch);
    }
  }
  flushWord();
}

std::vector<LineBreaker::Line> LineBreaker::Break(const std::vector<Token>& tokens, float maxWidth,
                                                  bool wrap, bool centred) {
  std::vector<Line> lines;
  Paragraph paragraph(tokens, maxWidth);
  for (std::size_t b = 0;;) {
    std::size_t e = b;
    while (e < tokens.size() && !tokens[e].newline) ++e;
    paragraph.Break(b, e, wrap, centred, lines);
    if (e >= tokens.size()) break;
    lines.back().lineBreak = e;
    b = e + 1;
  }
  return lines;
}

bool LineBreaker::IsClosing(const Token& t) {
  return !t.text.empty() && In(kClosing, First(t.text));
}

bool LineBreaker::IsOpening(const Token& t) {
  return !t.text.empty() && In(kOpening, Last(t.text));
}

}  // namespace engine
