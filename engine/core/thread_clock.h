#pragma once

namespace engine {

// The processor time the calling thread has used, in seconds. Unlike the wall clock it does
// not run while the thread waits for a core on a busy machine, or sleeps.
struct ThreadClock {
  static double Seconds();
};

}  // namespace engine
