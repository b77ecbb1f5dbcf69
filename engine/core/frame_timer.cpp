#include "engine/core/frame_timer.h"

#include <algorithm>

namespace engine {

void FrameTimer::Begin() {
  begunWall_ = wall_();
  gap_ = begunWall_ - anchorWall_;
  if (!anchored_ || gap_ > kSharedGap || gap_ < 0) {
    anchorWall_ = begunWall_;
    anchorCpu_ = cpu_();
    gap_ = 0;
  }
}

void FrameTimer::End() {
  const double wall = wall_();
  const double cpu = cpu_();
  wallSeconds_ = std::max(0.0, wall - begunWall_);
  // The thread ran through the whole short gap: a wait for a core there would have made the
  // gap longer than kSharedGap, and Begin would have read the processor clock afresh.
  cpuSeconds_ = std::clamp(cpu - anchorCpu_ - gap_, 0.0, wallSeconds_);
  anchorWall_ = wall;
  anchorCpu_ = cpu;
  anchored_ = true;
}

}  // namespace engine
