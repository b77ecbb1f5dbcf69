#pragma once

// What the benchmarks share of a player's hand: a drag from the launch point out along an
// angle, released, so that the aim line itself fires the volley.

#include <cmath>

#include "engine/core/camera.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "game/level/panel_game.h"

namespace bench {

// `degrees` from the right-pointing horizontal, upward.
inline void AimAndRelease(engine::Engine& engine, const game::PanelGame& level, float degrees) {
  constexpr float kDegToRad = 3.14159265358979f / 180.0f;
  auto& camera = engine.Get<engine::Camera>();
  const engine::Vec2 launch = camera.WorldToScreen(level.BallCounterPosition());
  const float reach = camera.screenSize().y * 0.2f;
  const engine::Vec2 finger =
      launch + engine::Vec2{std::cos(degrees * kDegToRad), -std::sin(degrees * kDegToRad)} * reach;
  auto& input = engine.Get<engine::Input>();
  input.InjectTouchDown(finger);
  engine.Tick();
  input.InjectTouchMove(finger);
  engine.TickFrames(2);
  input.InjectTouchUp(finger);
  engine.TickFrames(2);
}

}  // namespace bench
