#pragma once

#include <functional>

#include "game/data/game_datas.h"
#include "game/data/singleton_component.h"

namespace game {

// Watches the application being sent to the background, brought back and quit:
// - back after 2 to 59 minutes (the minutes of the time away; whole hours do not count) with
//   the level screen on top: the stage is paused;
// - quit in the middle of a stage: the win streak is lost.
// It follows the device's pause and quit notifications from the moment it is created. Those
// moments, and every panel opening or closing, are quiet ones: the save store folds its
// write-ahead log in then, never in the middle of a volley.
class DataManager : public SingletonComponent<DataManager> {
 public:
  // The fewest minutes away that pause a running stage.
  static constexpr int kPauseMinutes = 2;

  // The moment the application was last sent to the background (local clock).
  LocalDateTime backTime{};

  // How the manager reaches the level; the game's default is the level screen and its
  // controller (LevelScreenLink). Tests may put their own.
  std::function<bool()> isLevelOnTop;
  std::function<bool()> isStageRunning;
  std::function<void()> openPause;

  void Awake() override;
  void OnDestroy() override;

  void Init() {}
  void OnApplicationPause(bool paused);
  void OnApplicationQuit();

 private:
  void FoldSaves();

  bool registered_ = false;
};

}  // namespace game
