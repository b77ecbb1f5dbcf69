#include "game/screens/ball_skin_item.h"

#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/events/event_bus.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/panel_manager.h"
#include "game/data/language_manager.h"
#include "game/level/level_events.h"
#include "game/screens/panel_skin.h"
#include "game/screens/panel_skin_preview.h"
#include "game/screens/skin_cell_look.h"
#include "game/screens/skin_shop.h"

namespace game {

using skin_look::SetActive;

void BallSkinItem::FindWidgets() {
  if (found_) return;
  found_ = true;
  engine::GameObject& cell = gameObject();
  button = cell.GetComponent<engine::Button>();
  if (auto* g = cell.Find("ImgBall")) ImgBall = g->GetComponent<engine::Image>();
  ImgBg = cell.Find("ImgBg");
  ImgBgSelect = cell.Find("ImgBgSelect");
  TipSelect = cell.Find("TipSelect");
  TipBest = cell.Find("TipBest");
  TipHot = cell.Find("TipHot");
  SizeLayout = cell.Find("SizeLayout");
  BtnBuy = cell.Find("BtnBuy");
  BtnUse = cell.Find("BtnUse");
  BtnInUse = cell.Find("BtnInUse");
  BtnTry = cell.Find("BtnTry");
  LockBg = cell.Find("LockBg");
  TextLock = cell.Find("TextLock");
  LightLayout = cell.Find("LightLayout");
  TxtName = cell.Find("TxtName");
}

void BallSkinItem::Start() {
  FindWidgets();
  skin_look::OnClick(BtnBuy, [this] { OnBtnBuy(); });
  skin_look::OnClick(BtnUse, [this] { OnBtnUse(); });
  skin_look::OnClick(BtnTry, [this] { SkinShop::TakeTrial(param); });
  if (button) button->AddListener([this] { OnBtnShowPop(); });
}

void BallSkinItem::OnDestroy() {
  engine::EventBus::Of().UnregisterAll(this);
}

void BallSkinItem::init(const BallTemplate& row) {
  FindWidgets();
  // NOTE: registered here, not on Start: the cells of the tab not shown start only when it
  // shows, and they must follow every change before that.
  if (!listening_) {
    listening_ = true;
    // A cell that never started gets no OnDestroy to unregister it: the handler checks that
    // the cell is still there.
    engine::Handle<BallSkinItem> self(this);
    engine::EventBus::Of().Register<OnBallSkinEvent>(this, [self](OnBallSkinEvent&) {
      BallSkinItem* cell = self.Get();
      // A closed screen refreshes its cells when it opens again (the event comes every turn).
      if (cell && engine::PanelManager::Of().IsOpen<PanelSkin>()) cell->init(cell->param);
    });
  }
  param = row;
  for (engine::GameObject* g : {BtnInUse, BtnTry, BtnUse, BtnBuy, LockBg, ImgBgSelect, TipSelect})
    SetActive(g, false);
  SetActive(TipBest, false);
  SetActive(TipHot, false);
  if (ImgBall) ImgBall->SetSprite(row.img);
  skin_look::SetText(TxtName, LanguageManager::Instance().GetText("ball_" + row.Key()));
  skin_look::ShowLabel(TipBest, TipHot, row.label);
  if (row.tryTimes > 0) {
    SetActive(BtnTry, true);
    skin_look::ShowTrialsLeft(BtnTry, SkinShop::TrialsLeft(row));
  }
  if (row.unlockStage > 0) {
    SetActive(LockBg, true);
    skin_look::SetText(TextLock, skin_look::StageLockText(row.unlockStage));
  }
  SetActive(BtnBuy, row.price > 0);
  if (row.price > 0) skin_look::SetText(BtnBuy, std::to_string(row.price));
  initView();
}

void BallSkinItem::initView() {
  const bool inUse = SkinShop::InUse(SkinType::Ball, param.id);
  const bool owned = SkinShop::Owned(SkinType::Ball, param.id);
  if (inUse || owned) {
    for (engine::GameObject* g : {BtnTry, BtnBuy, BtnUse, BtnInUse, LockBg, TipBest, TipHot})
      SetActive(g, false);
    SetActive(inUse ? BtnInUse : BtnUse, true);
  }
  SetActive(ImgBgSelect, inUse);
  SetActive(TipSelect, inUse);
  skin_look::LightDots(SizeLayout, param.size);
}

void BallSkinItem::OnBtnShowPop() {
  auto data = std::make_shared<PanelSkinPreviewData>();
  data->skinType = SkinType::Ball;
  data->ballParam = param;
  engine::PanelManager::Of().Open<PanelSkinPreview>(data);
}

void BallSkinItem::OnBtnBuy() {
  SkinShop::BuyBall(param);
}

void BallSkinItem::OnBtnUse() {
  SkinShop::UseBall(param.id);
}

void BallSkinItem::OnBtnTry(bool show) {
  SkinShop::TryBall(param.id, show);
}

}  // namespace game
