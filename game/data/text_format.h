#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// Text helpers shared by the text lookups and the log routine.
struct TextFormat {
  // Composite formatting: "{0}", "{1}" … are replaced by args[0], args[1] …; "{0,5}" /
  // "{0,-5}" pad to a width (right / left aligned); a ":format" part is accepted and ignored
  // (the arguments are texts already); "{{" and "}}" stand for literal braces. Nothing when
  // the format is malformed or names an argument that is not there.
  static std::optional<std::string> Format(std::string_view format,
                                           const std::vector<std::string>& args);

  // Decodes escape sequences as regular-expression patterns write them: \n \r \t \f \v \a \e,
  // \xHH, \uHHHH (written as UTF-8), and a backslash before any character that is not a letter
  // or digit stands for that character. Nothing when a backslash ends the text or stands before
  // a letter or digit that is no escape.
  static std::optional<std::string> DecodeEscapes(std::string_view text);

  // Every backslash-n pair becomes a line break; nothing else changes.
  static std::string NewLines(std::string_view text);
};

}  // namespace game
