#pragma once

#include <cstdint>

namespace engine {

// The engine's clocks for the current frame. Scaled time follows `timeScale`; unscaled and
// real time do not. The fixed physics step runs on scaled time: at time scale 2 twice as many
// fixed steps run per real second.
class Time {
 public:
  static constexpr double kDefaultFixedStep = 1.0 / 60.0;

  float timeScale() const { return timeScale_; }
  // Negative scales are clamped to 0.
  void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }

  float deltaTime() const { return static_cast<float>(deltaTime_); }
  float unscaledDeltaTime() const { return static_cast<float>(unscaledDeltaTime_); }
  // Scaled time since the engine started.
  double time() const { return time_; }
  // Unscaled time since the engine started (frame-based, the virtual clock when headless).
  double unscaledTime() const { return unscaledTime_; }
  // Real time since start-up. Equals unscaledTime() on the virtual clock.
  double realtimeSinceStartup() const { return unscaledTime_; }
  // Frames begun so far: 1 during the first frame.
  std::int64_t frameCount() const { return frameCount_; }
  float fixedDeltaTime() const { return static_cast<float>(fixedStep_); }
  void SetFixedDeltaTime(double step) { fixedStep_ = step > 0 ? step : kDefaultFixedStep; }
  int targetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
  // True while the fixed steps of the frame run.
  bool inFixedStep() const { return inFixedStep_; }

  // Engine-internal: advances the clocks by one frame of `realDelta` seconds and returns the
  // number of fixed steps this frame must run (capped so a stall cannot spiral).
  int BeginFrame(double realDelta);
  void SetInFixedStep(bool on) { inFixedStep_ = on; }

 private:
  float timeScale_ = 1;
  double deltaTime_ = 0;
  double unscaledDeltaTime_ = 0;
  double time_ = 0;
  double unscaledTime_ = 0;
  double fixedStep_ = kDefaultFixedStep;
  double fixedAccumulator_ = 0;
  std::int64_t frameCount_ = 0;
  int targetFrameRate_ = 60;
  bool inFixedStep_ = false;
};

}  // namespace engine
