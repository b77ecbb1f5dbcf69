#pragma once

#include <vector>

#include "engine/core/engine_system.h"

namespace engine {

class Engine;

// The keys the game reads. The Pad keys are the gamepad's D-pad, which moves the keyboard focus
// and never aims (the Gamepad turns its other buttons into these keys and Back).
enum class Key {
  Left,
  Right,
  Up,
  Down,
  Space,
  Enter,
  Tab,
  Digit1,
  Digit2,
  Digit3,
  Digit4,
  PadUp,
  PadDown,
  PadLeft,
  PadRight,
};

// One key press, with whether Shift was held.
struct KeyPress {
  Key key;
  bool shift = false;
};

// Key presses, one frame at a time. Presses are injected (the window layer, tests, bots) and
// become the presses of the next frame, all at once; a held key that repeats is a new press.
// Main thread only.
class Keyboard : public EngineSystem {
 public:
  explicit Keyboard(Engine&) {}

  // Runs with the touch input, before every other system.
  int order() const override { return -1000; }
  void OnFrameStart() override;

  void InjectKeyDown(Key key, bool shift = false) { queued_.push_back({key, shift}); }

  // This frame's presses, in the order they came.
  const std::vector<KeyPress>& presses() const { return presses_; }
  // The press of `key` this frame, if any (the first when it came twice).
  const KeyPress* Pressed(Key key) const;
  // Takes every press of `key` out of this frame's presses, so readers later in the frame do
  // not see it (the focus takes Enter when it presses a button).
  void Consume(Key key);

 private:
  std::vector<KeyPress> queued_;
  std::vector<KeyPress> presses_;
};

}  // namespace engine
