#include "engine/core/log.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace engine {

namespace {
// Lines may come from a worker thread (the remote settings fetch), so writes are serialised.
struct LogState {
  std::atomic<bool> enabled = true;
  std::mutex mutex;
  Log::Sink sink;
};
LogState& State() {
  static LogState state;
  return state;
}
}  // namespace

void Log::SetEnabled(bool on) {
  State().enabled = on;
}
bool Log::IsEnabled() {
  return State().enabled;
}
void Log::SetSink(Sink sink) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.sink = std::move(sink);
}

void Log::Write(Level level, std::string_view line) {
  LogState& s = State();
  if (!s.enabled) return;
  std::lock_guard lock(s.mutex);
  if (s.sink) {
    s.sink(level, line);
    return;
  }
  const char* tag =
      level == Level::Error ? "error: " : (level == Level::Warning ? "warning: " : "");
  std::fprintf(stderr, "%s%.*s\n", tag, static_cast<int>(line.size()), line.data());
}

}  // namespace engine
