/*
 * Fills numbered placeholders such as "{0}" with ready-made strings and turns backslash escapes
 * into characters. Format walks the pattern and hands each placeholder to FormatItem, while
 * DecodeEscapes relies on ReadHex and AppendUtf8 for numeric escapes. Both give nullopt on
 * malformed input; NewLines handles only the line break escape and copies everything else, so it
 * has no failure result.
 */
#include "game/data/text_format.h"

#include <cctype>
#include <charconv>

namespace game {

namespace {

// Writes at most three bytes, enough for the largest value four hex digits can give. For example
// 0x4E2D becomes E4 B8 AD.
void AppendUtf8(std::string& out, unsigned cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

bool ReadHex(std::string_view text, std::size_t at, std::size_t digits, unsigned& out) {
  // Must come before the parse, which would otherwise read past the end of the text.
  if (at + digits > text.size()) return false;
  auto first = text.data() + at;
  auto [end, ec] = std::from_chars(first, first + digits, out, 16);
  // All digits must be used: "4g" stops after the 4 and is refused.
  return ec == std::errc() && end == first + digits;
}

// One "{index[,width][:format]}" item starting after its "{"; moves `at` past its "}".
bool FormatItem(std::string_view format, std::size_t& at, const std::vector<std::string>& args,
                std::string& out) {
  auto close = format.find('}', at);
  if (close == std::string_view::npos) return false;
  std::string_view item = format.substr(at, close - at);
  at = close + 1;
  // The arguments are already text, so a format part has no effect: "{0:N2}" acts as "{0}". It is
  // cut before the comma search, so that the comma in "{0:#,##0}" is not taken for a width.
  if (auto colon = item.find(':'); colon != std::string_view::npos) item = item.substr(0, colon);
  int width = 0;
  if (auto comma = item.find(','); comma != std::string_view::npos) {
    std::string_view w = item.substr(comma + 1);
    while (!w.empty() && w.front() == ' ') w.remove_prefix(1);
    auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), width);
    if (ec != std::errc() || end != w.data() + w.size()) return false;
    item = item.substr(0, comma);
  }
  std::size_t index = 0;
  auto [end, ec] = std::from_chars(item.data(), item.data() + item.size(), index);
  if (item.empty() || ec != std::errc() || end != item.data() + item.size()) return false;
  if (index >= args.size()) return false;
  const std::string& value = args[index];
  std::size_t pad = static_cast<std::size_t>(width < 0 ? -width : width);
  // The width is a minimum in bytes. With "42", "{0,5}" puts three spaces before the value and
  // "{0,-5}" puts them after it; a longer value is never cut.
  pad = pad > value.size() ? pad - value.size() : 0;
  if (width > 0) out.append(pad, ' ');
  out += value;
  if (width < 0) out.append(pad, ' ');
  return true;
}

}  // namespace

std::optional<std::string> TextFormat::Format(std::string_view format,
                                              const std::vector<std::string>& args) {
  std::string out;
  out.reserve(format.size());
  std::size_t at = 0;
  while (at < format.size()) {
    char c = format[at++];
    if (c == '{') {
      if (at < format.size() && format[at] == '{') {
        out += '{';
        ++at;
      } else if (!FormatItem(format, at, args, out)) {
        return std::nullopt;
      }
    } else if (c == '}') {
      // FormatItem consumes the brace that closes an item, so one met here must be the first half
      // of "}}".
      if (at >= format.size() || format[at] != '}') return std::nullopt;
      out += '}';
      ++at;
    } else {
      out += c;
    }
  }
  return out;
}

std::optional<std::string> TextFormat::DecodeEscapes(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    // A lone backslash at the end has nothing to escape and fails.
    if (++i >= text.size()) return std::nullopt;
    const char c = text[i];
    unsigned cp = 0;
    switch (c) {
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      case 't':
        out += '\t';
        break;
      case 'f':
        out += '\f';
        break;
      case 'v':
        out += '\v';
        break;
      case 'a':
        out += '\a';
        break;
      case 'e':
        out += '\x1b';
        break;
      case 'x':
        if (!ReadHex(text, i + 1, 2, cp)) return std::nullopt;
        AppendUtf8(out, cp);
        // `i` stands on the "x"; this moves it to the last digit, and the loop's own step goes
        // past it.
        i += 2;
        break;
      case 'u':
        if (!ReadHex(text, i + 1, 4, cp)) return std::nullopt;
        AppendUtf8(out, cp);
        i += 4;
        break;
      default:
        // Unknown letters and digits fail, while punctuation stands for itself, so a doubled
        // backslash gives one backslash.
        if (std::isalnum(static_cast<unsigned char>(c))) return std::nullopt;
        out += c;
    }
  }
  return out;
}

std::string TextFormat::NewLines(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A backslash at the end or before any other character is copied unchanged.
    if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
      out += '\n';
      ++i;
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace game
