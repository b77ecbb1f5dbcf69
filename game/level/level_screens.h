#pragma once

#include <functional>
#include <map>
#include <memory>

#include "engine/core/engine_system.h"
#include "engine/ui/panel_base.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace game {

// Which moment of the win streak a booster screen shows.
enum class BoosterType : int { Win = 0, Lose = 1, Start = 2 };

// What the booster screen is opened with.
struct PanelBoosterData : engine::PanelData {
  int boosterlevel = 0;
  BoosterType boosterType = BoosterType::Start;
};

// What the result screen is opened with.
struct PanelGameOverData : engine::PanelData {
  int StarCount = 0;
  bool GameWin = false;
  int Score = 0;         // the run's score
  bool NewBest = false;  // the score beat the stage's earlier best
};

// The screens the level screen opens but does not own.
enum class LevelScreen { Pause, Skin, ReBirth, Booster, GameOver, Preview };

// Where the screens of the meta-game plug into the level screen. The level code cannot see
// those panel classes (they build on it), so each screen registers how it is opened; the
// level screen asks for a screen by its role. A screen nobody registered is logged and the
// level carries on as if it had been closed at once. The diamond counter plugs in the same
// way with its three calls.
class LevelScreens : public engine::EngineSystem {
 public:
  // Opens the screen with `data`; `onClosed` must run once it has closed.
  using Opener =
      std::function<void(std::shared_ptr<engine::PanelData> data, std::function<void()> onClosed)>;
  using CoinCall = std::function<void(engine::GameObject& btnCoin)>;

  explicit LevelScreens(engine::Engine&) {}

  // The current engine's registry (made on first use).
  static LevelScreens& Of();

  void Register(LevelScreen screen, Opener opener) { openers_[screen] = std::move(opener); }
  bool Has(LevelScreen screen) const { return openers_.count(screen) != 0; }
  // Opens `screen`; true when it was registered. Otherwise one log line, and `onClosed`
  // (when given) runs at once.
  bool Open(LevelScreen screen, std::shared_ptr<engine::PanelData> data = nullptr,
            std::function<void()> onClosed = {});

  // The diamond counter's refresh, its mute and its unmute (BtnCoin); unset ones do nothing.
  CoinCall refreshCoins;
  CoinCall muteCoins;
  CoinCall unmuteCoins;

 private:
  std::map<LevelScreen, Opener> openers_;
};

// The role's name in log lines ("PanelReBirth").
const char* LevelScreenName(LevelScreen screen);

}  // namespace game
