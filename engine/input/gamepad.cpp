/*
 * Turns pad events into key presses and Back. A and B act as soon as they go down, while the
 * stick, shoulders and D-pad are remembered per pad. OnFrameStart then counts down each pad's
 * timers and injects the repeats.
 */
#include "engine/input/gamepad.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/input/keyboard.h"

namespace engine {

namespace {

bool IsDpad(PadButton b) {
  return b == PadButton::DpadUp || b == PadButton::DpadDown || b == PadButton::DpadLeft ||
         b == PadButton::DpadRight;
}

// Expects a D-pad button, which InjectButton checks first; the default stands for right.
Key DpadKey(PadButton b) {
  switch (b) {
    case PadButton::DpadUp:
      return Key::PadUp;
    case PadButton::DpadDown:
      return Key::PadDown;
    case PadButton::DpadLeft:
      return Key::PadLeft;
    default:
      return Key::PadRight;
  }
}

}  // namespace

void Gamepad::InjectButton(int pad, PadButton button, bool down) {
  Pad& p = pads_[pad];
  switch (button) {
    case PadButton::A:
      if (down) engine_.Get<Keyboard>().InjectKeyDown(Key::Enter);
      break;
    case PadButton::B:
      if (down) engine_.Get<Input>().InjectBack();
      break;
    case PadButton::LeftShoulder:
    case PadButton::RightShoulder:
      // Counting lets one shoulder be released while the other still holds, and a stray release
      // stops at zero.
      p.shoulders = std::max(0, p.shoulders + (down ? 1 : -1));
      break;
    default:
      if (!IsDpad(button)) break;
      // The newest direction takes over. With Up held and then Right pressed, releasing Up changes
      // nothing, and releasing Right stops the repeats.
      if (down) {
        p.dpad = button;
        p.dpadWait = kDpadFirstRepeat;
        PressDpad(button);
      } else if (p.dpad == button) {
        p.dpad.reset();
      }
      break;
  }
}

void Gamepad::InjectStickX(int pad, float x) {
  Pad& p = pads_[pad];
  p.stickX = std::clamp(x, -1.0f, 1.0f);
  const int side = std::abs(p.stickX) < kDeadZone ? 0 : (p.stickX < 0 ? -1 : 1);
  // Leaning further on the same side keeps the running wait; the new lean counts from the next
  // step.
  if (side == p.stickSide) return;
  // A new lean steps at once, at the next frame, then repeats.
  p.stickSide = side;
  p.stickWait = 0;
}

void Gamepad::OnFrameStart() {
  // Unscaled time keeps the repeats independent of the game's time scale.
  const float dt = static_cast<float>(engine_.time().unscaledDeltaTime());
  for (auto& [id, pad] : pads_) {
    StickStep(pad, dt);
    DpadStep(pad, dt);
  }
}

void Gamepad::StickStep(Pad& pad, float dt) {
  if (pad.stickSide == 0) return;
  pad.stickWait -= dt;
  if (pad.stickWait > 0) return;
  engine_.Get<Keyboard>().InjectKeyDown(pad.stickSide < 0 ? Key::Left : Key::Right,
                                        pad.shoulders > 0);
  const float lean = std::clamp((std::abs(pad.stickX) - kDeadZone) / (1 - kDeadZone), 0.0f, 1.0f);
  // A lean of 0.65 is halfway past the dead zone, so the wait is 0.2 - 0.16 * 0.5 = 0.12 seconds.
  // Overshoot carries over to keep the rate even, but by one frame at most, so slow frames build
  // up no backlog.
  pad.stickWait = std::max(pad.stickWait, -dt) + kSlowRepeat + (kFastRepeat - kSlowRepeat) * lean;
}

void Gamepad::DpadStep(Pad& pad, float dt) {
  if (!pad.dpad) return;
  pad.dpadWait -= dt;
  if (pad.dpadWait > 0) return;
  PressDpad(*pad.dpad);
  // Adding instead of assigning carries the overshoot into the next wait.
  pad.dpadWait += kDpadRepeat;
}

void Gamepad::PressDpad(PadButton direction) {
  engine_.Get<Keyboard>().InjectKeyDown(DpadKey(direction));
}

}  // namespace engine
