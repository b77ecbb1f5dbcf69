/*
 * Advances the frame's clocks and turns scaled time into whole fixed steps, carrying the remainder
 * over to the next frame.
 */
#include "engine/core/time.h"

#include <algorithm>

namespace engine {

int Time::BeginFrame(double realDelta) {
  constexpr int kMaxFixedStepsPerFrame = 8;
  realDelta = std::max(0.0, realDelta);
  ++frameCount_;
  unscaledDeltaTime_ = realDelta;
  deltaTime_ = realDelta * timeScale_;
  unscaledTime_ += realDelta;
  time_ += deltaTime_;
  fixedAccumulator_ += deltaTime_;
  // A tiny tolerance keeps 2 × (1/60) from rounding down to one step.
  int steps = 0;
  while (fixedAccumulator_ + 1e-9 >= fixedStep_ && steps < kMaxFixedStepsPerFrame) {
    fixedAccumulator_ -= fixedStep_;
    ++steps;
  }
  // After a 1 s stall at 1/60, 8 steps run and the 52 left shrink to one.
  if (steps == kMaxFixedStepsPerFrame) fixedAccumulator_ = std::min(fixedAccumulator_, fixedStep_);
  return steps;
}

}  // namespace engine
