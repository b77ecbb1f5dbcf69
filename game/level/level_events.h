#pragma once

// The records of a stage sent on the event bus, as plain structs created per send. The board's
// own records (collisions, breaks, blasts, added balls, the end of a stage) live in
// game/board/board_events.h, included here. The panel records (GEventOnPanelOpen,
// GEventOnPanelClose, GEventButtonClick) belong to the panel manager in engine/ui; the diamond
// and countdown records to the save state in game/data.
// Board coordinates: column x 0 at the left, row y 0 at the bottom.

#include <string>

#include "engine/core/vec2.h"
#include "game/board/board_events.h"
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

// The player revived.
struct OnGameReBirthEvent {};

// The player goes on to the next (or the same) stage.
struct NextLevelEvent {};

// The stage the player is on cannot be read (or holds nothing to break): it is not played.
// `error` names the level file and the place.
struct StageUnreadableEvent {
  int stage = 0;
  std::string error;
};

// The stage in play was saved with the record at the start of turn `turn` + 1 (`resumed`: as a
// stage resumed from the saves stands once put back). `digest` fingerprints the saved entry.
struct StageKeptEvent {
  int stage = 0;
  int turn = 0;
  bool resumed = false;
  std::string digest;
};

// Whatever changes the look of the balls: every ball, the launcher and the skin cells redraw.
struct OnBallSkinEvent {};

}  // namespace game
