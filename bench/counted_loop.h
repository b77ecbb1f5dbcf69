#pragma once

// Instructions per iteration of a benchmark's timed loop, a figure that does not move with the
// machine's load the way its times do. Run one benchmark under callgrind with instrumentation
// off at the start (scripts/count-instructions does this):
//
//   valgrind --tool=callgrind --instr-atstart=no level_bench --benchmark_filter=...
//
// and only the loops that hold a CountedLoop are counted; the set-up before them runs at near
// native speed. At exit the program writes the number of iterations counted, over every round
// Google Benchmark ran, to stderr. Outside valgrind a CountedLoop costs nothing.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define BV_CALLGRIND 1
#endif

namespace bench {

class CountedLoop {
 public:
  explicit CountedLoop(const benchmark::State& state) : state_(state) {
#ifdef BV_CALLGRIND
    CALLGRIND_START_INSTRUMENTATION;
#endif
  }
  ~CountedLoop() {
#ifdef BV_CALLGRIND
    CALLGRIND_STOP_INSTRUMENTATION;
#endif
    Totals().iterations += state_.iterations();
  }
  CountedLoop(const CountedLoop&) = delete;
  CountedLoop& operator=(const CountedLoop&) = delete;

 private:
  struct Total {
    std::int64_t iterations = 0;
    ~Total() {
#ifdef BV_CALLGRIND
      if (RUNNING_ON_VALGRIND)
        std::fprintf(stderr, "counted iterations: %lld\n", static_cast<long long>(iterations));
#endif
    }
  };
  static Total& Totals() {
    static Total total;
    return total;
  }
  const benchmark::State& state_;
};

}  // namespace bench
