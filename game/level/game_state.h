#pragma once

namespace game {

// The state of a stage, held by the level controller in its `gameState` field.
enum class GameState : int {
  PLAY = 0,      // waiting for the player to aim and shoot; the aim line is shown
  LAUNCHED = 1,  // a volley is in flight at normal speed
  FAST = 2,      // a volley is in flight at double speed (time scale 2)
  PAUSE = 3,     // defined; nothing enters it
  DANGER = 4,    // defined; nothing enters it (the danger warning is a display only)
  DEAD = 5,      // the stage is lost (revive offer or result follows)
  NEXT = 6,      // the stage is won (result follows)
};

}  // namespace game
