/*
 * Reads both clocks through one helper that joins seconds and nanoseconds: 2 s and 500,000,000 ns
 * give 2.5. A failed read gives 0.
 */
#include "engine/core/thread_clock.h"

#include <ctime>

namespace engine {

namespace {
double Read(clockid_t clock) {
  timespec t{};
  if (clock_gettime(clock, &t) != 0) return 0;
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}
}  // namespace

double ThreadClock::Seconds() {
  return Read(CLOCK_THREAD_CPUTIME_ID);
}

double MonotonicClock::Seconds() {
  return Read(CLOCK_MONOTONIC);
}

}  // namespace engine
