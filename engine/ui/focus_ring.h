#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {

class Button;
class Image;

// The ring drawn around the focused button. It lives on an object of its own under the focused
// button's panel (drawn after the panel's widgets, at the panel's sorting order) and every
// frame, after the tweens, fits itself around the button's rect, so it follows a button that
// moves, scales in with its panel or shrinks under a press. It grows in from further out when
// it comes to a button and breathes gently while it stays, on real time (a paused game still
// shows it).
class FocusRing : public Component {
 public:
  static constexpr float kGap = 14;       // canvas units between the button and the ring
  static constexpr float kGrowFrom = 34;  // where a new ring starts, units out
  static constexpr float kGrowSeconds = 0.12f;
  static constexpr float kBreathSeconds = 1.2f;  // one full breath
  static constexpr float kDimmest = 0.75f;       // alpha at the bottom of a breath

  // Puts the ring on `button` (null: nothing, and the object hides).
  void SetTarget(Button* button);
  Button* target() const;

  void LateUpdate() override;

 private:
  void Fit(Button& button, float gap);

  Handle<Button> target_;
  float grown_ = 1;  // 0 just put on a button, 1 settled
  float breath_ = 0;
};

}  // namespace engine
