#pragma once

// The records of a stage sent on the event bus, as plain structs created per send. The
// panel records (GEventOnPanelOpen, GEventOnPanelClose, GEventButtonClick) belong to the panel
// manager in engine/ui; the diamond and countdown records to the save state in game/data.
// Board coordinates: column x 0 at the left, row y 0 at the bottom.

#include <vector>

#include "engine/core/vec2.h"
#include "engine/physics/collision2d.h"
#include "game/data/data_events.h"

namespace game {

class Ball;

// The player released a valid aim: `direction` is the unit direction of the volley (zero when
// the aim had no length).
struct ShootStartEvent {
  engine::Vec2 direction;
};

// The launcher fired one more ball.
struct ShootBallEvent {};

// A ball reached the floor and has stopped.
struct BallArrivedEvent {
  Ball* ball = nullptr;
};

// A ball is done for this volley.
struct BallRecycleEvent {
  Ball* ball = nullptr;
};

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

// The player revived.
struct OnGameReBirthEvent {};

// The player goes on to the next (or the same) stage.
struct NextLevelEvent {};

// Whatever changes the look of the balls: every ball, the launcher and the skin cells redraw.
struct OnBallSkinEvent {};

}  // namespace game
