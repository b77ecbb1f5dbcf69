#pragma once

#include "engine/core/component.h"

namespace game {

// What bricks and items know of a ball: the ball component derives from this, so a brick that
// finds one on a collider's object can act on it without the level code.
class BoardBall : public engine::Component {
 public:
  // Sends the ball off in a new random direction at its current speed.
  virtual void Scattering() = 0;
};

}  // namespace game
