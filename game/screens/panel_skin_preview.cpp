/*
 * Fills one panel with either a ball or an effect, as the panel's data says, and carries out the
 * buy, use and try buttons on that same data. Each opening first shows the actions the skin's row
 * allows, then ShowState replaces them if the skin is owned or in use. The break effect is made
 * under up to three anchors, and a routine plays it again until the panel closes. The purchases,
 * trials and choices themselves go through SkinShop.
 */
#include "game/screens/panel_skin_preview.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "game/data/language_manager.h"
#include "game/data/template_manager.h"
#include "game/level/ball_skin.h"
#include "game/level/level_effects.h"
#include "game/screens/skin_cell_look.h"
#include "game/screens/skin_shop.h"

namespace game {

using skin_look::SetActive;

void PanelSkinPreview::OnInit() {
  engine::GameObject& body = gameObject();
  TxtTitle = body.Find("TxtTitle");
  if (auto* g = body.Find("Ball")) Ball = g->GetComponent<engine::Image>();
  const char* anchors[] = {"Efx1", "Efx2", "Efx3"};
  // An anchor the layout lacks stays null, and each loop over Efx skips it.
  for (int i = 0; i < 3; ++i) Efx[i] = body.Find(anchors[i]);
  BtnBuy = body.Find("BtnBuy");
  BtnUse = body.Find("BtnUse");
  BtnInUse = body.Find("BtnInUse");
  BtnTry = body.Find("BtnTry");
  BtnClose = body.Find("BtnClose");
  LockBg = body.Find("LockBg");
  Textlock = body.Find("Textlock");
  // The buttons act on the skin of the last open, so they are attached once.
  skin_look::OnClick(BtnClose, [this] { Close(); });
  skin_look::OnClick(BtnBuy, [this] { OnBtnBuy(); });
  skin_look::OnClick(BtnUse, [this] { OnBtnUse(); });
  skin_look::OnClick(BtnTry, [this] {
    // The data is read at the press, not captured here, so the button follows whichever skin was
    // opened last.
    PanelSkinPreviewData& data = DataAs<PanelSkinPreviewData>();
    if (data.skinType == SkinType::Ball) {
      OnBtnBallTry(SkinShop::TrialsLeft(data.ballParam) > 0);
    } else {
      OnBtnEfxTry(SkinShop::TrialsLeft(data.efxParam) > 0);
    }
  });
}

void PanelSkinPreview::OnOpen(const std::shared_ptr<engine::PanelData>& /*data*/) {
  PanelSkinPreviewData& data = DataAs<PanelSkinPreviewData>();
  if (data.skinType == SkinType::Ball) {
    initBall(data.ballParam);
  } else {
    initEfx(data.efxParam);
  }
  // Opening again without a close in between must not leave two replay loops running.
  if (replaying_) StopRoutine(replay_);
  replaying_ = true;
  replay_ = StartRoutine(Replay());
}

void PanelSkinPreview::OnClose() {
  if (replaying_) StopRoutine(replay_);
  replaying_ = false;
  // The effects are removed with the screen, while the title, texts and ball sprite stay until the
  // next opening overwrites them.
  for (engine::GameObject* anchor : Efx) {
    if (anchor) DestroyChildren(*anchor);
  }
}

void PanelSkinPreview::HideActions() {
  for (engine::GameObject* g : {BtnInUse, BtnTry, BtnUse, BtnBuy, LockBg}) SetActive(g, false);
}

void PanelSkinPreview::ShowEfx(const std::string& efxName) {
  for (engine::GameObject* anchor : Efx) {
    if (!anchor) continue;
    // The anchor is emptied first, so it holds just the new effect and Replay can take child 0.
    // The effect is given a layer 10 above the panel's.
    DestroyChildren(*anchor);
    skin_look::MakeEfx(efxName, *anchor, {0, 0}, layer() + 10, false);
  }
}

// Has to run last in initBall and initEfx, because it wipes the buy, try and lock marks they have
// set. In use wins over owned; for a skin that is neither, it leaves those marks alone.
void PanelSkinPreview::ShowState(SkinType type, int id) {
  const bool inUse = SkinShop::InUse(type, id);
  if (!inUse && !SkinShop::Owned(type, id)) return;
  HideActions();
  SetActive(inUse ? BtnInUse : BtnUse, true);
}

// The offers are independent of each other: a row with a price of 200 and 3 tries shows both the
// buy and the try button, and an unlock stage adds the lock. A price of 0 hides the buy button.
void PanelSkinPreview::initBall(const BallTemplate& row) {
  HideActions();
  if (row.tryTimes > 0) {
    SetActive(BtnTry, true);
    skin_look::ShowTrialsLeft(BtnTry, SkinShop::TrialsLeft(row));
  }
  if (row.unlockStage > 0) {
    SetActive(LockBg, true);
    skin_look::SetText(Textlock, skin_look::StageLockText(row.unlockStage));
  }
  SetActive(BtnBuy, row.price > 0);
  if (row.price > 0) skin_look::SetText(BtnBuy, std::to_string(row.price));
  skin_look::SetText(TxtTitle, LanguageManager::Instance().GetText("ball_" + row.Key()));
  if (Ball) Ball->SetSprite(row.img);
  // A ball is shown with the effect row that has the same id, if there is one.
  const EfxTemplate* efx = TemplateManager::Instance().GetEfxTemplate().Find(row.id);
  ShowEfx(efx ? efx->efx : std::string());
  ShowState(SkinType::Ball, row.id);
}

// An effect has no buy button, as HideActions has hidden it and nothing here shows it again. The
// lock is put up for every effect, and ShowState takes it down once the effect is owned or in use.
void PanelSkinPreview::initEfx(const EfxTemplate& row) {
  HideActions();
  if (row.tryTimes > 0) {
    SetActive(BtnTry, true);
    skin_look::ShowTrialsLeft(BtnTry, SkinShop::TrialsLeft(row));
  }
  SetActive(LockBg, true);
  skin_look::SetText(Textlock, skin_look::BallLockText(row.id));
  skin_look::SetText(TxtTitle, LanguageManager::Instance().GetText("ball_efx_" + row.Key()));
  if (const BallTemplate* ball = CurrentBallTemplate(); Ball && ball) Ball->SetSprite(ball->img);
  ShowEfx(row.efx);
  ShowState(SkinType::Efx, row.id);
}

void PanelSkinPreview::OnBtnBuy() {
  PanelSkinPreviewData& data = DataAs<PanelSkinPreviewData>();
  // When BuyBall returns false the panel stays open; an effect can't be bought here at all.
  if (data.skinType != SkinType::Ball || !SkinShop::BuyBall(data.ballParam)) return;
  Close();
}

void PanelSkinPreview::OnBtnUse() {
  PanelSkinPreviewData& data = DataAs<PanelSkinPreviewData>();
  if (data.skinType == SkinType::Ball) {
    SkinShop::UseBall(data.ballParam.id);
  } else {
    SkinShop::UseEfx(data.efxParam.id);
  }
  Close();
}

void PanelSkinPreview::OnBtnBallTry(bool show) {
  if (!show) return;
  SkinShop::TakeTrial(DataAs<PanelSkinPreviewData>().ballParam);
  Close();
}

void PanelSkinPreview::OnBtnEfxTry(bool show) {
  if (!show) return;
  SkinShop::TakeTrial(DataAs<PanelSkinPreviewData>().efxParam);
  Close();
}

engine::Routine PanelSkinPreview::Replay() {
  for (;;) {
    // Waits first, since ShowEfx has only just made the effects when this starts.
    co_await engine::WaitForSecondsRealtime(kReplaySeconds);
    for (engine::GameObject* anchor : Efx) {
      // An anchor may be missing or have no effect under it; the existing object is replayed
      // rather than made anew.
      if (anchor && anchor->childCount() > 0) skin_look::ReplayEfx(*anchor->child(0));
    }
  }
}

}  // namespace game
