#pragma once

#include "engine/core/thread_clock.h"

namespace engine {

// Times frames in the processor time of the calling thread (what a frame costs the device,
// whatever else the machine runs) at one read of the thread's processor clock a frame instead
// of two: that read is a system call on some machines, dearer than a light frame's share.
//
// Frames that follow each other closely (a headless run) share the read: the one at a frame's
// end also starts the next, and the short wall-clock gap between the two frames is taken off.
// Where a frame follows a longer pause (a window waiting for the display), it reads the
// processor clock at its start as well.
class FrameTimer {
 public:
  using Clock = double (*)();
  explicit FrameTimer(Clock cpu = &ThreadClock::Seconds, Clock wall = &MonotonicClock::Seconds)
      : cpu_(cpu), wall_(wall) {}

  void Begin();
  void End();

  // The last timed frame: its processor time and its wall time, in seconds.
  double cpuSeconds() const { return cpuSeconds_; }
  double wallSeconds() const { return wallSeconds_; }

  // A gap between frames this short or shorter shares the processor clock's read.
  static constexpr double kSharedGap = 2e-4;

 private:
  Clock cpu_;
  Clock wall_;
  bool anchored_ = false;
  double anchorWall_ = 0;  // both clocks at the last read of the processor clock
  double anchorCpu_ = 0;
  double begunWall_ = 0;
  double gap_ = 0;  // wall time between the anchor and this frame's start
  double cpuSeconds_ = 0;
  double wallSeconds_ = 0;
};

}  // namespace engine
