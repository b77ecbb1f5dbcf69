#pragma once

#include <functional>

#include "engine/core/vec2.h"

namespace game {

// What the board and its bricks need of the level screen that holds them. The level screen
// implements it and hands itself to the board view; the board never includes the level code.
class BoardHost {
 public:
  virtual ~BoardHost() = default;

  // The level screen's sorting layer; effects that must cover the board draw at layer + 10.
  virtual int layer() const = 0;
  // What the next brick broken in this turn adds to the score.
  virtual int BreakWorth() const = 0;
  // A brick broke: its worth joins the score and the next break of the turn is worth 10 more.
  virtual void AddBreakScore() = 0;
  // Redraws the score bar and the stars after the score changed.
  virtual void RefreshScore() = 0;
  // Shows turn grade `grade` (1..7); `done` runs when its animation ends (may be empty).
  virtual void ShowGrade(int grade, std::function<void()> done) = 0;
  // World position of the launcher's ball counter, where collected balls fly to.
  virtual engine::Vec2 BallCounterPosition() const = 0;
};

}  // namespace game
