#pragma once

#include <functional>
#include <sstream>
#include <string>
#include <string_view>

namespace engine {

// The engine's diagnostic log. Off by default in a product build; tests capture it.
// Any thread may write: lines are serialised. WARNING: a sink must not write to the log itself.
class Log {
 public:
  enum class Level { Info, Warning, Error };
  using Sink = std::function<void(Level, std::string_view)>;

  static void SetEnabled(bool on);
  static bool IsEnabled();
  // Replaces where lines go (standard error by default); an empty sink restores it.
  static void SetSink(Sink sink);
  static void Write(Level level, std::string_view line);

  // Content the game cannot use (a damaged level, layout or effect): the line is told on the
  // log's sink whatever the switch says, since the player loses something by it. Each distinct
  // line is told once per run, however often the content is asked for.
  static void Fault(std::string_view line);
  // How many distinct faults have been told this run.
  static int FaultCount();
  // Forgets the faults told (a tool that feeds the readers many inputs in one process).
  static void ClearFaults();

  template <class... Args>
  static void Info(const Args&... args) {
    Format(Level::Info, args...);
  }
  template <class... Args>
  static void Warning(const Args&... args) {
    Format(Level::Warning, args...);
  }
  template <class... Args>
  static void Error(const Args&... args) {
    Format(Level::Error, args...);
  }

 private:
  template <class... Args>
  static void Format(Level level, const Args&... args) {
    if (!IsEnabled()) return;
    std::ostringstream out;
    (out << ... << args);
    Write(level, out.str());
  }
};

}  // namespace engine
