#pragma once

#include <sstream>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

namespace game {

// The game's diagnostic log routine.
//
// A line reads "[BrickVolley] " + "[tag] " (when tag is not empty) + "[Source] " (the type of
// the reporting object, without namespaces) + the format with {0}, {1} … replaced by the
// arguments. Nothing is written while the engine's log is off. A format that does not match
// its arguments is written in a fallback form naming both, never dropped.
class VeskaLog {
 public:
  static constexpr const char* kProductTag = "BrickVolley";

  template <class Source, class... Args>
  static void Log(const Source& /*source*/, std::string_view tag, std::string_view format,
                  const Args&... args) {
    Write(TypeName(typeid(Source)), tag, format, {ToText(args)...});
  }
  template <class... Args>
  static void StaticLog(std::string_view tag, std::string_view format, const Args&... args) {
    Write({}, tag, format, {ToText(args)...});
  }

  // The line Log would write (also when the log is off).
  static std::string Line(std::string_view source, std::string_view tag, std::string_view format,
                          const std::vector<std::string>& args);
  static void Write(std::string_view source, std::string_view tag, std::string_view format,
                    const std::vector<std::string>& args);
  // A type's name without namespaces ("game::TemplateManager" → "TemplateManager").
  static std::string TypeName(const std::type_info& type);

  template <class T>
  static std::string ToText(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
      return value ? "true" : "false";
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
      return std::string(std::string_view(value));
    } else {
      std::ostringstream out;
      out << value;
      return out.str();
    }
  }
};

}  // namespace game
