#pragma once

namespace engine {

// The processor time the calling thread has used, in seconds. Unlike the wall clock it does
// not run while the thread waits for a core on a busy machine, or sleeps. WARNING: a system
// call on some machines (near a microsecond); see FrameTimer for timing every frame.
struct ThreadClock {
  static double Seconds();
};

// The monotonic wall clock in seconds: read without a system call, but it runs on while the
// thread waits for a core.
struct MonotonicClock {
  static double Seconds();
};

}  // namespace engine
