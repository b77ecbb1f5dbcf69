#pragma once

namespace game {

// What the meta-game screens need of the level screen, and what the level screen needs of
// them: the level screen opens the preview and drives its diamond counter through its
// LevelScreens registry, which Connect() fills.
struct LevelScreenLink {
  // Registers the preview opener and the diamond counter's calls with the level screen.
  static void Connect();
  // Opens the level screen on the common level (its open step starts the stage).
  static void OpenLevel();
  // Closes the level screen; nothing when it is not open.
  static void CloseLevel();
  static bool IsLevelOpen();
  // True when the level screen is the topmost open panel.
  static bool IsLevelOnTop();
  // True when the level screen is open and its controller is mid-stage: aiming, in a volley
  // (normal or fast) or paused.
  static bool IsStageRunning();
  // Opens the pause screen over the level (the level screen's own pause opener).
  static void OpenPause();
  // The stage the level screen would resume from the saves (0: none; a saved stage it cannot
  // put back is then kept aside and the player told).
  static int StageToContinue();
};

}  // namespace game
