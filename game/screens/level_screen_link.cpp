/*
 * Fills the level's screen registry with callbacks into the meta-game screens, and answers those
 * screens' questions about the level. Connect() has to run before the level first uses the
 * registry; from then on the stored callbacks open panels through PanelManager or reach the coin
 * counter by way of WithCounter. The other calls keep no state of their own: they ask
 * PanelManager, PanelGame or GameController afresh.
 */
#include "game/screens/level_screen_link.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/res/resource_loader.h"
#include "engine/ui/panel_manager.h"
#include "game/data/stage_in_play.h"
#include "game/level/game_controller.h"
#include "game/level/game_state.h"
#include "game/level/level_screens.h"
#include "game/level/panel_game.h"
#include "game/screens/btn_coin.h"
#include "game/screens/covered_panel_chrome.h"
#include "game/screens/end_screen_openers.h"
#include "game/screens/panel_preview.h"
#include "game/screens/panel_skin.h"

namespace game {

namespace {

// A new state that belongs to a stage in progress has to be added here, or IsStageRunning() will
// report that stage as not running.
bool IsMidStage(GameState state) {
  return state == GameState::PLAY || state == GameState::LAUNCHED || state == GameState::FAST ||
         state == GameState::PAUSE;
}

// The level screen's counter. The level's layout only places it (the counter belongs to the
// screens above the level): the first time it is needed the one counter widget of every screen
// (layout "btncoin") is put into that place, so it looks and sits as on the panels over it.
void WithCounter(engine::GameObject& slot, void (BtnCoin::*call)()) {
  // A counter found here is used again, so the layout goes into a slot once however often the
  // three calls come.
  BtnCoin* coin = slot.GetComponentInChildren<BtnCoin>(true);
  if (!coin) {
    // Without the layout the slot itself gets a bare BtnCoin, so the call below still has a
    // counter to go to.
    engine::GameObject* counter = engine::ResourceLoader::Of().Instantiate("btncoin", &slot);
    coin = counter ? counter->GetComponent<BtnCoin>() : &slot.AddComponent<BtnCoin>();
  }
  (coin->*call)();
}

}  // namespace

void LevelScreenLink::Connect() {
  LevelScreens& screens = LevelScreens::Of();
  screens.Register(LevelScreen::Preview,
                   [](std::shared_ptr<engine::PanelData> data, std::function<void()> onClosed) {
                     engine::PanelManager::Of().Open<PanelPreview>(
                         std::move(data), engine::PanelLevel::Common, std::move(onClosed));
                   });
  screens.Register(LevelScreen::Skin,
                   [](std::shared_ptr<engine::PanelData> data, std::function<void()> onClosed) {
                     engine::PanelManager::Of().Open<PanelSkin>(
                         std::move(data), engine::PanelLevel::Common, std::move(onClosed));
                   });
  screens.refreshCoins = [](engine::GameObject& g) { WithCounter(g, &BtnCoin::UpDataCoins); };
  // Muting takes the counter's listener off and unmuting puts it back; whichever of the three
  // calls reaches a slot first also creates its counter.
  screens.muteCoins = [](engine::GameObject& g) { WithCounter(g, &BtnCoin::UnRegisterListener); };
  screens.unmuteCoins = [](engine::GameObject& g) { WithCounter(g, &BtnCoin::RegiestLisenter); };
  ConnectEndScreens();
  CoveredPanelChrome::Watch(engine::Engine::Current());
}

void LevelScreenLink::OpenLevel() {
  engine::PanelManager::Of().Open<PanelGame>();
}

void LevelScreenLink::CloseLevel() {
  engine::PanelManager::Of().Close<PanelGame>();
}

bool LevelScreenLink::IsLevelOpen() {
  return engine::PanelManager::Of().IsOpen<PanelGame>();
}

bool LevelScreenLink::IsLevelOnTop() {
  engine::PanelBase* top = engine::PanelManager::Of().Top();
  return top && top->panelName() == PanelGame::kPanelName;
}

bool LevelScreenLink::IsStageRunning() {
  // A closed panel is ruled out first, so a state left in the controller by an earlier stage
  // cannot count as running.
  if (!IsLevelOpen()) return false;
  GameController* controller = GameController::Instance();
  return controller && IsMidStage(controller->gameState);
}

void LevelScreenLink::OpenPause() {
  LevelScreens::Of().Open(LevelScreen::Pause);
}

int LevelScreenLink::StageToContinue() {
  std::optional<SavedStage> saved = PanelGame::StageToResume();
  return saved ? saved->stage : 0;
}

}  // namespace game
