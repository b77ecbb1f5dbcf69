// The level screen's buttons, its props, the end of a level and the other panels that cover
// it.

#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/panel_manager.h"
#include "engine/ui/text.h"
#include "game/analytics/analyic_logic.h"
#include "game/data/game_config.h"
#include "game/data/save_manager.h"
#include "game/data/status_manager.h"
#include "game/data/template_manager.h"
#include "game/data/text_utils.h"
#include "game/level/ball_group.h"
#include "game/level/btn_bottom.h"
#include "game/level/game_controller.h"
#include "game/level/level_screens.h"
#include "game/level/panel_game.h"

namespace game {

// --- buttons ------------------------------------------------------------------------------

void PanelGame::OnBtnRecycleBall() {
  if (ballController) ballController->RecycleAllBall();
  if (controller) controller->AllBallArrived();
}

void PanelGame::OnBthAddBall() {
  AnalyicLogic::logEvent(AnalyicType::click_add_ball);
  UseProp(Prop::ADDBALL, BtnPropAddBall, [this] { controller->PropAddBall(); });
}

void PanelGame::OnBtnRemoveRow() {
  AnalyicLogic::logEvent(AnalyicType::click_remove);
  // A board without a counting brick has no row to take: the press costs nothing.
  if (!controller || !controller->CanRemoveRow()) return;
  UseProp(Prop::REMOVE, BtnPropRemove, [this] { controller->PropRemoveRow(); });
}

void PanelGame::OnBtnEarthQuake() {
  AnalyicLogic::logEvent(AnalyicType::click_rocket);
  UseProp(Prop::QUAKE, BtnPropQuake, [this] { controller->PropEarthQuake(); });
}

void PanelGame::UseProp(Prop prop, BtnBottom* button, const std::function<void()>& apply) {
  if (!controller) return;
  if (SaveManager::GetProp(prop) >= 1) {
    apply();
    SaveManager::AddProp(prop, -1);
    if (button) button->UpDateUI();
  } else {
    const ItemTemplate* item =
        TemplateManager::Instance().GetItemTemplate().Find(static_cast<int>(prop));
    if (!item)
      engine::Log::Warning("[PanelGame] the item table has no price for prop ",
                           static_cast<int>(prop));
    if (item && SaveManager::GetCoins() >= item->diamondPrice) {
      SaveManager::AddCoin(-item->diamondPrice);
      apply();
    }
  }
  RefreshCoins();
}

void PanelGame::OnBtnPause() {
  LevelScreens::Of().Open(LevelScreen::Pause);
}

void PanelGame::OnBtnSkin() {
  AnalyicLogic::logEvent(AnalyicType::click_skin_gameplay);
  LevelScreens::Of().Open(LevelScreen::Skin);
}

void PanelGame::OnBtnAim() {
  AnalyicLogic::logEvent(AnalyicType::click_golden_aim);
  StatusManager& status = SaveManager::Status();
  status.useGoldAim = !status.useGoldAim;
  RefreshGoldAimText();
}

void PanelGame::RefreshGoldAimText() {
  if (TxtGoldAim)
    TextUtils::SetMulitText(*TxtGoldAim, SaveManager::GetOnAimUse() ? "common_on" : "common_off");
}

void PanelGame::RefreshPropButtons() {
  for (BtnBottom* button : {BtnPropAddBall, BtnPropRemove, BtnPropQuake}) {
    if (!button) continue;
    if (!button->item) button->InitData();
    button->UpDateUI();
  }
}

void PanelGame::RefreshCoins() {
  LevelScreens& screens = LevelScreens::Of();
  if (BtnCoin && screens.refreshCoins) screens.refreshCoins(*BtnCoin);
}

// --- the end of a level -------------------------------------------------------------------

void PanelGame::GameWin() {
  OnBtnRecycleBall();
  ReportLevelEnd(true);
  SaveManager::UpLevel();
  DelayCall(kWinResultDelay, [this] {
    ShowBoosterWin(BoosterType::Win, [this] { ShowGameOver(); });
    SplashShoot = false;
  });
}

void PanelGame::ShowBoosterWin(BoosterType type, std::function<void()> action) {
  if (SaveManager::GetLevel() <= 5) {
    if (action) action();
    return;
  }
  OpenBooster(type, std::move(action));
}

void PanelGame::GameDead() {
  if (controller && controller->ReBirthTimes > 0) {
    GameLose();
    return;
  }
  DelayCall(kReviveDelay, [this] {
    // Without a revive screen the loss goes on as a declined revive would.
    if (!LevelScreens::Of().Has(LevelScreen::ReBirth)) {
      engine::Log::Info("[PanelGame] no PanelReBirth yet; the level is lost");
      GameLose();
      return;
    }
    LevelScreens::Of().Open(LevelScreen::ReBirth);
  });
}

void PanelGame::GameLose() {
  ReportLevelEnd(false);
  ShowBooster(BoosterType::Lose, [this] { ShowGameOver(); });
}

void PanelGame::ShowBooster(BoosterType type, std::function<void()> action) {
  if (!SaveManager::CanShowBooster()) {
    if (action) action();
    return;
  }
  OpenBooster(type, std::move(action));
}

void PanelGame::OpenBooster(BoosterType type, std::function<void()> action) {
  auto data = std::make_shared<PanelBoosterData>();
  data->boosterType = type;
  data->boosterlevel = SaveManager::GetBooseterLevel();
  LevelScreens::Of().Open(LevelScreen::Booster, data, std::move(action));
}

void PanelGame::ReportLevelEnd(bool won) {
  AnalyicLogic::logLevelClear(SaveManager::GetLevel(), won, controller ? controller->StarCount : 0);
}

void PanelGame::ShowGameOver() {
  auto data = std::make_shared<PanelGameOverData>();
  data->StarCount = controller ? controller->StarCount : 0;
  data->GameWin = controller && controller->inGameStatus(GameState::NEXT);
  LevelScreens::Of().Open(LevelScreen::GameOver, data);
}

void PanelGame::InitBooster() {
  if (controller) controller->DisBoosterBounce();
  ShowBooster(BoosterType::Start, [this] { SwitchBooster(); });
}

void PanelGame::SwitchBooster() {
  if (controller) controller->OnBoosterStart();
}

void PanelGame::NextLevel() {
  LevelScreens::Of().Open(LevelScreen::Preview);
}

// --- other panels over the level ----------------------------------------------------------

bool PanelGame::isOnTop() const {
  return engine::PanelManager::Of().Top() == this;
}

void PanelGame::OnOtherPanelOpen() {
  if (isOnTop()) return;
  if (controller && (controller->inGameStatus(GameState::LAUNCHED) ||
                     controller->inGameStatus(GameState::FAST))) {
    if (boardObject_) boardObject_->SetActive(false);
    if (ballController) {
      ballController->StopAllBall();
      ballController->gameObject().SetActive(false);
    }
  }
  LevelScreens& screens = LevelScreens::Of();
  if (!BtnCoin) return;
  if (screens.muteCoins) screens.muteCoins(*BtnCoin);
  DelayCall(kRefreshDelay, [this] {
    LevelScreens& later = LevelScreens::Of();
    if (BtnCoin && later.unmuteCoins) later.unmuteCoins(*BtnCoin);
  });
}

void PanelGame::OnOtherPanelClose() {
  if (isOnTop()) {
    if (ballController) ballController->gameObject().SetActive(true);
    if (boardObject_) boardObject_->SetActive(true);
    if (ballController) ballController->MoveAllBall();
    RefreshCoins();
  }
  DelayCall(kRefreshDelay, [this] { RefreshPropButtons(); });
  if (ImgCircle) ImgCircle->SetActive(SaveManager::GetBool(GameConfig::SKIN_CIRCLE, true));
  RefreshGoldAimText();
}

}  // namespace game
