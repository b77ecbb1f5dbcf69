#pragma once

namespace engine {

class Engine;

// A service of the engine with hooks into the frame (physics, tweens, input, rendering...).
// Systems are created on first use through Engine::Get<T>() and live until the engine goes;
// hooks run in ascending order(), then creation order.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual int order() const { return 0; }
  // Start of the frame, before the fixed steps (input polling).
  virtual void OnFrameStart() {}
  // One fixed step of `dt` scaled seconds, after the components' FixedUpdate.
  virtual void OnFixedStep(float /*dt*/) {}
  // After Update and the routines (tweens).
  virtual void OnLateFrame() {}
  // After deferred destroys (rendering).
  virtual void OnFrameEnd() {}
  // The scene is about to be torn down; the system may still be used by OnDestroy handlers.
  virtual void OnShutdown() {}
};

}  // namespace engine
