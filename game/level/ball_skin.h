#pragma once

namespace game {

struct BallTemplate;

// The table row of the ball skin in use (a skin being tried counts), or null when the table
// has no row for it.
const BallTemplate* CurrentBallTemplate();

// The in-play scale of the skin in use; 1 when the table has no row for it.
float CurrentBallScale();

}  // namespace game
