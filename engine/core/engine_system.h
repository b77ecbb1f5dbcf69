#pragma once

#include <cstdint>

namespace engine {

class Engine;

// A service of the engine with hooks into the frame (physics, tweens, input, rendering...).
// Systems are created on first use through Engine::Get<T>() and live until the engine goes;
// hooks run in ascending order(), then creation order. A system that does not override one of
// the frame hooks is called there once, then left out of that hook for good.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual int order() const { return 0; }
  // Start of the frame, before the fixed steps (input polling).
  virtual void OnFrameStart() { hooks_ &= ~kFrameStartHook; }
  // One fixed step of `dt` scaled seconds, after the components' FixedUpdate.
  virtual void OnFixedStep(float /*dt*/) { hooks_ &= ~kFixedStepHook; }
  // After Update and the routines (tweens).
  virtual void OnLateFrame() { hooks_ &= ~kLateFrameHook; }
  // After deferred destroys (rendering).
  virtual void OnFrameEnd() { hooks_ &= ~kFrameEndHook; }
  // The scene is about to be torn down; the system may still be used by OnDestroy handlers.
  virtual void OnShutdown() {}

 private:
  friend class Engine;
  enum Hook : std::uint8_t {
    kFrameStartHook = 1,
    kFixedStepHook = 2,
    kLateFrameHook = 4,
    kFrameEndHook = 8,
  };
  static constexpr int kFrameHooks = 4;
  std::uint8_t hooks_ = kFrameStartHook | kFixedStepHook | kLateFrameHook | kFrameEndHook;
};

}  // namespace engine
