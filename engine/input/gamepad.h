#pragma once

#include <optional>
#include <unordered_map>

#include "engine/core/engine_system.h"

namespace engine {

class Engine;

// The gamepad buttons the game reads.
enum class PadButton { A, B, DpadUp, DpadDown, DpadLeft, DpadRight, LeftShoulder, RightShoulder };

// Gamepads, turned into the keys and the Back the rest of the game already answers, so a pad
// plays through the very paths the keyboard does:
//   A           Enter (press the focused button; on the level, fire)
//   B           Back
//   D-pad       the Pad keys (move the focus), repeating while held
//   left stick  Left and Right (turn the aim), repeating while held past the dead zone, faster
//               the further it leans; with a shoulder held they come as Shift presses (the
//               fine step)
// Events are injected per pad (the window layer, tests) as they come; the keys they make are
// keys of the next frame. Several pads may be in at once, each on its own. Main thread only.
class Gamepad : public EngineSystem {
 public:
  static constexpr float kDeadZone = 0.3f;         // stick lean that counts, of the full lean
  static constexpr float kSlowRepeat = 0.2f;       // seconds between steps just past the zone
  static constexpr float kFastRepeat = 0.04f;      // seconds between steps leaning fully
  static constexpr float kDpadFirstRepeat = 0.4f;  // a held D-pad waits this long, then
  static constexpr float kDpadRepeat = 0.12f;      // repeats this often

  explicit Gamepad(Engine& engine) : engine_(engine) {}

  // Before the keyboard's frame start, so the steps of held inputs are keys of this frame.
  int order() const override { return -1010; }
  void OnFrameStart() override;

  void InjectButton(int pad, PadButton button, bool down);
  // The left stick's lean, -1 (left) to 1 (right).
  void InjectStickX(int pad, float x);
  // The pad is gone: whatever it held is let go.
  void Disconnect(int pad) { pads_.erase(pad); }

  std::size_t padCount() const { return pads_.size(); }

 private:
  struct Pad {
    float stickX = 0;
    int stickSide = 0;              // -1 left, 1 right, 0 inside the dead zone
    float stickWait = 0;            // seconds until the stick's next step
    int shoulders = 0;              // how many shoulders are held
    std::optional<PadButton> dpad;  // the D-pad direction held last
    float dpadWait = 0;
  };

  void StickStep(Pad& pad, float dt);
  void DpadStep(Pad& pad, float dt);
  void PressDpad(PadButton direction);

  Engine& engine_;
  std::unordered_map<int, Pad> pads_;
};

}  // namespace engine
