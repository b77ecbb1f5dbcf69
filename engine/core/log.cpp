/*
 * Routes diagnostic lines to one process-wide sink, or to standard error when none is set.
 * Ordinary lines pass the on/off switch first; faults skip it but are remembered, so a repeated
 * text is dropped. Both end in the same writer, which runs with the state's mutex held.
 */
#include "engine/core/log.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <set>
#include <string>

namespace engine {

namespace {
// Lines may come from a worker thread (the remote settings fetch), so writes are serialised.
struct LogState {
  std::atomic<bool> enabled = true;
  std::mutex mutex;
  Log::Sink sink;
  std::set<std::string, std::less<>> faults;
};
LogState& State() {
  static LogState state;
  return state;
}

void WriteLocked(LogState& s, Log::Level level, std::string_view line) {
  if (s.sink) {
    s.sink(level, line);
    return;
  }
  const char* tag =
      level == Log::Level::Error ? "error: " : (level == Log::Level::Warning ? "warning: " : "");
  // A string_view need not end in a zero byte, so its length is passed as the precision.
  std::fprintf(stderr, "%s%.*s\n", tag, static_cast<int>(line.size()), line.data());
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
  WriteLocked(s, level, line);
}

void Log::Fault(std::string_view line) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  // `second` is false when the same text is already in the set, which ends the call before
  // anything is written.
  if (!s.faults.emplace(line).second) return;
  WriteLocked(s, Level::Error, line);
}

void Log::ClearFaults() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.faults.clear();
}

int Log::FaultCount() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  return static_cast<int>(s.faults.size());
}

}  // namespace engine
