#pragma once

// The records the board and its bricks send and hear on the event bus, as plain structs
// created per send. The level code includes this header through its own events header; the
// board never includes the level code.
// Board coordinates: column x 0 at the left, row y 0 at the bottom.

#include <vector>

#include "engine/physics/collision2d.h"

namespace game {

// A ball collided with something; every brick tests the contact points against its own
// trigger box. `ballId` is the ball's skill id at the moment of the hit (0 normal, 1 skill).
struct OnCollisionEnterEvent {
  std::vector<engine::ContactPoint2D> contacts;
  int life = 1;
  int ballId = 0;
};

// A brick broke (sent by its behaviour).
struct OnBlockBreakEvent {};

// Row `y` is hit once (or broken outright when `toDestory`), except the brick in column `x`;
// x = -1 spares no column.
struct OnAcrossEvent {
  int x = 0;
  int y = 0;
  bool toDestory = false;
};

// Column `x` is hit once (or broken outright), except the brick in row `y`.
struct OnVerticalEvent {
  int x = 0;
  int y = 0;
  bool toDestory = false;
};

// Row `y` and column `x` together.
struct OnCrossEvent {
  int x = 0;
  int y = 0;
  bool toDestory = false;
};

// The 3 × 3 cells centred on (x, y) break outright.
struct OnBombEvent {
  int x = 0;
  int y = 0;
  bool toDestory = true;
};

// The player owns `ballNum` more balls.
struct OnAddBallEvent {
  int ballNum = 1;
};

// The stage ended: `isPased` true for a win, false for a defeat. `nextTurn` is set by the board
// to whether no counting brick stands on it (false in the defeat record); the level controller
// does not read it.
struct OnGameOverEvent {
  bool isPased = false;
  bool nextTurn = false;
};

}  // namespace game
