/*
 * Turns tagged text into spans of one style each. Parse gathers characters in a pending string and
 * keeps the open tags on a stack; at a recognised tag it flushes the pending text with the style
 * Current derives from the stack, and only then changes the stack. Anything else in angle brackets
 * stays as literal text.
 */
#include "engine/ui/rich_text.h"

#include <charconv>

namespace engine {

namespace {

struct Style {
  char kind;  // 'c' colour, 'b' bold, 's' size, 'a' link
  std::optional<Color> color;
  float size = 0;
  int link = -1;
};

std::string_view Unquote(std::string_view v) {
  // The size test keeps a lone quote from counting as both ends.
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
    return v.substr(1, v.size() - 2);
  }
  return v;
}

// Reads one opening tag's body ("color=#fff", "b", "size=40", "a href=x"); false when it is
// not one of ours.
bool ReadOpen(std::string_view body, RichText& out, Style& style) {
  if (body == "b") {
    style.kind = 'b';
    return true;
  }
  if (body.starts_with("color=")) {
    auto c = Color::FromHex(Unquote(body.substr(6)));
    if (!c) return false;
    style = {'c', c, 0, -1};
    return true;
  }
  if (body.starts_with("size=")) {
    std::string_view v = Unquote(body.substr(5));
    float size = 0;
    auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), size);
    // The whole value must be a positive number: "40px" fails, and its tag then shows as text.
    if (ec != std::errc() || p != v.data() + v.size() || size <= 0) return false;
    style = {'s', std::nullopt, size, -1};
    return true;
  }
  if (body.starts_with("a href=")) {
    out.links.emplace_back(Unquote(body.substr(7)));
    style = {'a', std::nullopt, 0, static_cast<int>(out.links.size()) - 1};
    return true;
  }
  return false;
}

char CloseKind(std::string_view body) {
  if (body == "/b") return 'b';
  if (body == "/color") return 'c';
  if (body == "/size") return 's';
  if (body == "/a") return 'a';
  return 0;
}

RichSpan Current(const std::vector<Style>& stack) {
  RichSpan s;
  // Runs from outermost to innermost, so the inner of two colours wins and closing it brings the
  // outer one back.
  for (const Style& st : stack) {
    if (st.kind == 'b') s.bold = true;
    if (st.kind == 'c') s.color = st.color;
    if (st.kind == 's') s.size = st.size;
    if (st.kind == 'a') s.link = st.link;
  }
  return s;
}

}  // namespace

RichText RichText::Plain(std::string_view text) {
  RichText r;
  if (!text.empty()) r.spans.push_back({std::string(text), std::nullopt, false, std::nullopt, -1});
  return r;
}

RichText RichText::Parse(std::string_view text) {
  RichText out;
  std::vector<Style> stack;
  std::string pending;
  auto flush = [&] {
    if (pending.empty()) return;
    RichSpan s = Current(stack);
    s.text = std::move(pending);
    pending.clear();
    out.spans.push_back(std::move(s));
  };
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t close = text[i] == '<' ? text.find('>', i) : std::string_view::npos;
    if (close == std::string_view::npos) {
      pending += text[i++];
      continue;
    }
    std::string_view body = text.substr(i + 1, close - i - 1);
    Style style{};
    if (char kind = CloseKind(body)) {
      flush();
      for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        if (it->kind == kind) {
          // Removes the innermost tag of that kind, even from under others: in
          // "<b><size=40>x</b>y" the y keeps size 40 but is not bold. A closing tag without a
          // partner just disappears.
          stack.erase(std::next(it).base());
          break;
        }
      }
    } else if (ReadOpen(body, out, style)) {
      flush();
      stack.push_back(style);
    } else {
      // Only the "<" is taken as text, so a real tag further on is still found: in "a < b <b>c"
      // the c becomes bold.
      pending += text[i++];
      continue;
    }
    i = close + 1;
  }
  flush();
  return out;
}

}  // namespace engine
