/*
 * Builds log lines and hands them to the engine's log at Info level. Write checks that the log is
 * on, then Line puts the prefixes before the formatted message; TypeName supplies the source
 * prefix for Log, while StaticLog passes an empty one.
 */
#include "game/data/veska_log.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/core/log.h"
#include "game/data/text_format.h"

namespace game {

std::string VeskaLog::TypeName(const std::type_info& type) {
  int status = 0;
  // __cxa_demangle allocates its result with malloc, so it must be released with free, not delete.
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && demangled ? demangled.get() : type.name();
  // Drop namespaces, but not the ones inside template arguments.
  auto cut = name.substr(0, name.find('<')).rfind("::");
  // For "std::vector<game::X>" the search sees just "std::vector" and the result is
  // "vector<game::X>".
  return cut == std::string::npos ? name : name.substr(cut + 2);
}

std::string VeskaLog::Line(std::string_view source, std::string_view tag, std::string_view format,
                           const std::vector<std::string>& args) {
  // Built with append: GCC 12 warns falsely about operator+ on short literals here.
  std::string head;
  head.append("[").append(kProductTag).append("] ");
  if (!tag.empty()) head.append("[").append(tag).append("] ");
  if (!source.empty()) head.append("[").append(source).append("] ");
  // An empty optional means the format could not be applied; the raw format and arguments are then
  // written out below.
  if (auto text = TextFormat::Format(format, args)) return head.append(*text);
  std::string line = "Format exception while logging message { ";
  line.append(head).append(format).append(" } with arguments { ");
  for (std::size_t i = 0; i < args.size(); ++i) line.append(i ? "," : "").append(args[i]);
  return line.append(" }");
}

void VeskaLog::Write(std::string_view source, std::string_view tag, std::string_view format,
                     const std::vector<std::string>& args) {
  // The arguments are texts already; leaving here saves building the line.
  if (!engine::Log::IsEnabled()) return;
  engine::Log::Write(engine::Log::Level::Info, Line(source, tag, format, args));
}

}  // namespace game
