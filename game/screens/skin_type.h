#pragma once

namespace game {

// The two ways to dress the balls: the ball's picture, and the effect shown when a brick
// breaks.
enum class SkinType { Ball = 0, Efx = 1 };

}  // namespace game
