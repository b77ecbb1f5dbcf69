#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/line_breaker.h"

namespace {

using engine::LineBreaker;

// Each character one unit wide, so a width counts characters.
std::size_t Characters(const std::string& text) {
  std::size_t n = 0;
  for (unsigned char c : text) n += (c & 0xC0) != 0x80;
  return n;
}

// The lines of `spans` (one style each) at `width`, joined by "|".
std::string Broken(const std::vector<std::string>& spans, float width, bool wrap = true,
                   bool centred = false) {
  std::vector<LineBreaker::Token> tokens;
  for (std::size_t s = 0; s < spans.size(); ++s) LineBreaker::Tokenize(spans[s], s, tokens);
  for (LineBreaker::Token& t : tokens) t.width = static_cast<float>(Characters(t.text));
  std::string out;
  for (const LineBreaker::Line& line : LineBreaker::Break(tokens, width, wrap, centred)) {
    if (!out.empty()) out += "|";
    for (std::size_t i = line.begin; i < line.end; ++i) out += tokens[i].text;
  }
  return out;
}

struct Case {
  std::vector<std::string> spans;
  float width;
  const char* lines;
};

TEST(LineBreakerTest, BreaksWhereTheRulesAllow) {
  const Case cases[] = {
      // Words break at spaces, which the wrap drops; a word too wide stays whole.
      {{"one two three"}, 7, "one two|three"},
      {{"aa bb"}, 3, "aa|bb"},
      {{"unbreakable"}, 4, "unbreakable"},
      // Two styles inside one word do not make a place to break.
      {{"Hel", "lo world"}, 4, "Hello|world"},
      // A closing mark never starts a line: it takes its character along.
      {{"你好，世界"}, 2, "你|好，|世界"},
      {{"你好，世界"}, 3, "你好，|世界"},
      {{"看看（这里）吧"}, 3, "看看|（这|里）吧"},
      {{"点击“同意”"}, 3, "点击|“同|意”"},
      {{"加载中……"}, 4, "加载|中……"},
      // Between a number and a Chinese character is a place to break.
      {{"第30关解锁"}, 3, "第30|关解锁"},
      // The last line never holds one character alone, with or without its mark.
      {{"一二三四五六"}, 5, "一二三四|五六"},
      {{"一二三四五。"}, 5, "一二三|四五。"},
      // ... but a paragraph of one character may, and English may end on one word.
      {{"一二\n三"}, 5, "一二|三"},
      {{"Stage 12"}, 5, "Stage|12"},
      // Where no place within the width is allowed, the line breaks at the width.
      {{"好。。。"}, 2, "好。|。。"},
  };
  for (const Case& c : cases) {
    std::string text;
    for (const std::string& s : c.spans) text += s;
    EXPECT_EQ(Broken(c.spans, c.width), c.lines) << text << " at " << c.width;
  }
}

// A last line of one word or character gets company: the nearest piece comes down, or in a
// centred text the last two lines are evened out, the last no wider than the one above. Lines
// that end in company stay as they are.
TEST(LineBreakerTest, ALoneLastWordGetsCompany) {
  struct Lone {
    const char* text;
    float width;
    const char* plain;
    const char* centred;
  };
  const Lone cases[] = {
      {"If you leave now, your win streak will be lost.", 45,
       "If you leave now, your win streak will|be lost.",
       "If you leave now, your win|streak will be lost."},
      {"Get Tennis Ball to unlock", 20, "Get Tennis Ball|to unlock", "Get Tennis Ball|to unlock"},
      {"aaa bb cc dd", 9, "aaa bb|cc dd", "aaa bb|cc dd"},
      {"一二三四五六", 5, "一二三四|五六", "一二三|四五六"},
      {"一二三四五六七八。", 4, "一二三四|五六|七八。", "一二三四|五六|七八。"},
      // Of three lines, the last two are evened.
      {"aa bb cc dd ee ff gg", 8, "aa bb cc|dd ee|ff gg", "aa bb cc|dd ee|ff gg"},
      {"aa bb cc dd ee ff ggg", 8, "aa bb cc|dd ee|ff ggg", "aa bb cc|dd ee|ff ggg"},
      // Already in company, or no company fits: as broken.
      {"the cat sat on a mat", 14, "the cat sat on|a mat", "the cat sat on|a mat"},
      {"Stage 12", 5, "Stage|12", "Stage|12"},
      {"one two three", 7, "one two|three", "one two|three"},
  };
  for (const Lone& c : cases) {
    EXPECT_EQ(Broken({c.text}, c.width), c.plain) << c.text << " at " << c.width;
    EXPECT_EQ(Broken({c.text}, c.width, true, true), c.centred)
        << c.text << " at " << c.width << ", centred";
  }
}

TEST(LineBreakerTest, WithoutWrapOnlyLineBreaksStartLines) {
  EXPECT_EQ(Broken({"一二三四五六"}, 2, false), "一二三四五六");
  EXPECT_EQ(Broken({"one two\nthree"}, 2, false), "one two|three");
  EXPECT_EQ(Broken({""}, 2), "");
}

}  // namespace
