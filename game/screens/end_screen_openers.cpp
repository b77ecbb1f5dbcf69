/*
 * Binds each LevelScreen value used here to a function that opens its panel, so code asking for a
 * screen by value needs no panel class.
 */
#include "game/screens/end_screen_openers.h"

#include <functional>
#include <memory>

#include "engine/ui/panel_manager.h"
#include "game/level/level_screens.h"
#include "game/screens/panel_booster.h"
#include "game/screens/panel_game_over.h"
#include "game/screens/panel_pause.h"
#include "game/screens/panel_rebirth.h"

namespace game {

namespace {

// The template fixes the panel type, so the lambda captures nothing and only passes on its data
// and closing callback.
template <class P>
LevelScreens::Opener OpenerOf() {
  return [](std::shared_ptr<engine::PanelData> data, std::function<void()> onClosed) {
    engine::PanelManager::Of().Open<P>(std::move(data), engine::PanelLevel::Common,
                                       std::move(onClosed));
  };
}

}  // namespace

void ConnectEndScreens() {
  LevelScreens& screens = LevelScreens::Of();
  screens.Register(LevelScreen::Pause, OpenerOf<PanelPause>());
  screens.Register(LevelScreen::ReBirth, OpenerOf<PanelReBirth>());
  screens.Register(LevelScreen::Booster, OpenerOf<PanelBooster>());
  screens.Register(LevelScreen::GameOver, OpenerOf<PanelGameOver>());
}

}  // namespace game
