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
  UseProp(Prop::REMOVE, BtnPropRemove, [this] { controller->PropRemoveRow(); });
}

void PanelGame::OnBtnEarthQuake() {
  AnalyicLogic::logEvent(AnalyicType::click_rocket);
  UseProp(Prop::QUAKE, BtnPropQuake, [this] { controller->PropEarthQuake(); });
}

// NOTE: the one gate of the props. A tap can land after the volley has started, in the
// frame a stage is won, in the half second before the revive offer or under another panel;
// the prop then neither acts nor costs anything.
bool PanelGame::PropActs(Prop prop, const BtnBottom* button) const {
  if (!controller || !controller->WaitsForShot()) return false;
  if (button && !button->isAble()) return false;  // the add-ball prop, once a turn
  return prop != Prop::REMOVE || controller->CanRemoveRow();
}

void PanelGame::UseProp(Prop prop, BtnBottom* button, const std::function<void()>& apply) {
  if (!PropActs(prop, button)) {
    engine::Log::Info("[PanelGame] prop ", static_cast<int>(prop), " refused: not now");
    return;
  }
  // NOTE: the prop acts first and what it did is kept with the stage; the prop's own save
  // (the count, or the diamonds) then writes both in one transaction, so a game ended in
  // between never charges for a prop it then forgets.
  if (SaveManager::GetProp(prop) >= 1) {
    apply();
    KeepStage(Keep::Prop);
    SaveManager::AddProp(prop, -1);
    if (button) button->UpDateUI();
  } else {
    const ItemTemplate* item =
        TemplateManager::Instance().GetItemTemplate().Find(static_cast<int>(prop));
    if (!item)
      engine::Log::Warning("[PanelGame] the item table has no price for prop ",
                           static_cast<int>(prop));
    if (item && SaveManager::GetCoins() >= item->diamondPrice) {
      apply();
      KeepStage(Keep::Prop);
      SaveManager::AddCoin(-item->diamondPrice);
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

bool PanelGame::isStageOf(int run) const {
  return run == stageRun_;
}

void PanelGame::LeaveStage() {
  ++stageRun_;
  if (controller) controller->StopVolley();
  StatusManager& status = SaveManager::Status();
  if (status.InitSuccess() && status.EndStageInPlay()) status.SaveData();
}

void PanelGame::GameWin() {
  OnBtnRecycleBall();
  ReportLevelEnd(true);
  // The stage goes from the saves with the step to the next one, in one transaction.
  EndKeptStage();
  SaveManager::UpLevel();
  // A stage left in the meantime (restart, home) shows no result.
  DelayCall(kWinResultDelay, [this, run = stageRun_] {
    if (!isStageOf(run)) return;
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
  DelayCall(kReviveDelay, [this, run = stageRun_] {
    if (!isStageOf(run)) return;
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
  StatusManager& status = SaveManager::Status();
  if (status.InitSuccess() && status.EndStageInPlay()) status.SaveData();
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
  const int stage = SaveManager::GetLevel();
  AnalyicLogic::logLevelClear(stage, won, controller ? controller->StarCount : 0);
  endScore_ = controller ? controller->Score : 0;
  endNewBest_ = SaveManager::RecordScore(stage, endScore_);
}

std::shared_ptr<PanelGameOverData> PanelGame::ResultData() const {
  auto data = std::make_shared<PanelGameOverData>();
  data->StarCount = controller ? controller->StarCount : 0;
  data->GameWin = controller && controller->inGameStatus(GameState::NEXT);
  data->Score = endScore_;
  data->NewBest = endNewBest_;
  return data;
}

void PanelGame::ShowGameOver() {
  LevelScreens::Of().Open(LevelScreen::GameOver, ResultData());
}

void PanelGame::InitBooster() {
  if (controller) controller->DisBoosterBounce();
  ShowBooster(BoosterType::Start, [this] { SwitchBooster(); });
}

void PanelGame::SwitchBooster() {
  if (controller) controller->OnBoosterStart();
  KeepStage(Keep::TurnStart);
}

void PanelGame::NextLevel() {
  LeaveStage();
  // The preview opens over the level: it shows the coming stage, not the last one's score.
  ResetScoreDisplay();
  if (ImgStar2) ImgStar2->SetActive(false);
  if (ImgStar3) ImgStar3->SetActive(false);
  LevelScreens::Of().Open(LevelScreen::Preview);
}

// --- other panels over the level ----------------------------------------------------------

bool PanelGame::isOnTop() const {
  return engine::PanelManager::Of().Top() == this;
}

void PanelGame::OnOtherPanelOpen() {
  if (isOnTop()) return;
  if (!volleyFrozen_ && controller &&
      (controller->inGameStatus(GameState::LAUNCHED) || controller->inGameStatus(GameState::FAST)))
    FreezeVolley();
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
    ThawVolley();
    RefreshCoins();
  }
  DelayCall(kRefreshDelay, [this] { RefreshPropButtons(); });
  if (ImgCircle) ImgCircle->SetActive(SaveManager::GetBool(GameConfig::SKIN_CIRCLE, true));
  RefreshGoldAimText();
}

// NOTE: panels stack (pause, then its help or its confirmation; a panel opened twice), so the
// volley is frozen once, by the first panel that covers the level, and thawed once, when the
// level is on top again: every ball then flies on with the velocity it had at the first.
void PanelGame::FreezeVolley() {
  volleyFrozen_ = true;
  if (boardObject_) boardObject_->SetActive(false);
  if (!ballController) return;
  ballController->StopAllBall();
  ballController->gameObject().SetActive(false);
}

void PanelGame::ThawVolley() {
  if (ballController) ballController->gameObject().SetActive(true);
  if (boardObject_) boardObject_->SetActive(true);
  if (!volleyFrozen_) return;
  volleyFrozen_ = false;
  if (ballController) ballController->MoveAllBall();
}

}  // namespace game
