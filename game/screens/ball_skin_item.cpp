/*
 * Fills one ball cell from its template row and sends its taps to SkinShop or the preview panel.
 * Start attaches the click handlers, while init can run again at any refresh and rebuilds the
 * whole look from `param`. The handlers read `param` when tapped, so a refilled cell acts on its
 * current row.
 */
#include "game/screens/ball_skin_item.h"

#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/panel_manager.h"
#include "game/analytics/analyic_logic.h"
#include "game/data/language_manager.h"
#include "game/screens/panel_skin_preview.h"
#include "game/screens/skin_cell_look.h"
#include "game/screens/skin_shop.h"

namespace game {

using skin_look::SetActive;

void BallSkinItem::FindOwnWidgets() {
  engine::GameObject& cell = gameObject();
  // A layout without ImgBall leaves the pointer null, and init then skips the sprite.
  if (auto* g = cell.Find("ImgBall")) ImgBall = g->GetComponent<engine::Image>();
  ImgBg = cell.Find("ImgBg");
  SizeLayout = cell.Find("SizeLayout");
  BtnBuy = cell.Find("BtnBuy");
}

void BallSkinItem::Start() {
  FindWidgets();
  skin_look::OnClick(BtnBuy, [this] { OnBtnBuy(); });
  skin_look::OnClick(BtnUse, [this] { OnBtnUse(); });
  skin_look::OnClick(BtnTry, [this] { SkinShop::TakeTrial(param); });
  if (button) button->AddListener([this] { OnBtnShowPop(); });
}

void BallSkinItem::init(const BallTemplate& row) {
  // Called here as well as in Start, so filling the cell does not depend on Start having run.
  FindWidgets();
  Listen();
  // Refresh passes `param` itself as the row, so this can be an assignment to itself.
  param = row;
  // Everything that depends on the row or the state is hidden first, so nothing from an earlier
  // fill stays visible.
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
  // The button's own text is the price; a row with price 0 has no buy button here.
  SetActive(BtnBuy, row.price > 0);
  if (row.price > 0) skin_look::SetText(BtnBuy, std::to_string(row.price));
  // Comes last, so that ownership is applied over the buy button set from the price.
  initView();
}

void BallSkinItem::initView() {
  ShowOwnership(SkinShop::Owned(SkinType::Ball, param.id),
                SkinShop::InUse(SkinType::Ball, param.id), BtnBuy);
  skin_look::LightDots(SizeLayout, param.size);
}

void BallSkinItem::OnBtnShowPop() {
  AnalyicLogic::logSkin(AnalyicType::ball_skin, param.id);
  // The panel gets its own copy of the row, independent of later refills of this cell.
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
