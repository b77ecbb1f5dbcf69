#pragma once

namespace engine {
class Engine;
}

namespace game {

class PanelGame;

// Puts up what a level needs in `engine`: the component types, the tables and texts, the
// saved record (its stage set to `stage`), the brick and effect managers, and the level
// screen opened on that stage. The level starts on the next frame. Returns the level screen
// (null when it could not be made; the log says why).
PanelGame* BuildLevelScene(engine::Engine& engine, int stage);

// The moments the level's screenshots show.
enum class LevelShot {
  Aim,        // the player drags an aim: the normal line with its first bounce
  GoldenAim,  // the same drag with golden aim: three bounces and ghost balls
  Volley,     // mid-volley with 50 balls in the air
  Danger,     // the board has come down to row 1: the danger warning blinks
  TooFlat,    // the drag goes on flatter than an aim may be: the line keeps the last aim
  Grade,      // the board down to row 1 and the widest grade banner held at its biggest
};

// Plays the level built by BuildLevelScene up to `shot`, through the engine's frames and
// injected touches. False (with a log line) when the level does not get there.
bool PutLevelInState(engine::Engine& engine, LevelShot shot);

}  // namespace game
