#include "engine/core/log.h"

#include <cstdio>

namespace engine {

namespace {
struct LogState {
  bool enabled = true;
  Log::Sink sink;
};
LogState& State() {
  static LogState state;
  return state;
}
}  // namespace

void Log::SetEnabled(bool on) { State().enabled = on; }
bool Log::IsEnabled() { return State().enabled; }
void Log::SetSink(Sink sink) { State().sink = std::move(sink); }

void Log::Write(Level level, std::string_view line) {
  LogState& s = State();
  if (!s.enabled) return;
  if (s.sink) {
    s.sink(level, line);
    return;
  }
  const char* tag = level == Level::Error ? "error: " : (level == Level::Warning ? "warning: " : "");
  std::fprintf(stderr, "%s%.*s\n", tag, static_cast<int>(line.size()), line.data());
}

}  // namespace engine
