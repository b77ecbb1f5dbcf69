/*
 * Fills one effect cell in two steps: init writes what depends on the row alone, then initView
 * shows what depends on ownership and makes the break effect the first time. Refresh runs both
 * again with the row kept in param, and SetLayer goes through Refresh too, so any state change
 * redraws the whole cell. PlayEfx swaps the brick for the effect and back.
 */
#include "game/screens/efx_skin_item.h"

#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/panel_manager.h"
#include "game/analytics/analyic_logic.h"
#include "game/board/particle_manager.h"
#include "game/data/language_manager.h"
#include "game/screens/panel_skin_preview.h"
#include "game/screens/skin_cell_look.h"
#include "game/screens/skin_shop.h"

namespace game {

using skin_look::SetActive;

void EfxSkinitem::FindOwnWidgets() {
  engine::GameObject& cell = gameObject();
  if (auto* g = cell.Find("ImgBoard")) ImgBoard = g->GetComponent<engine::Image>();
  if (auto* g = cell.Find("ImgBreak")) ImgBreak = g->GetComponent<engine::Image>();
  ImageBg = cell.Find("ImageBg");
}

// The click listeners are added here and not in init, because init runs again on every refresh and
// would add them once more each time.
void EfxSkinitem::Start() {
  FindWidgets();
  skin_look::OnClick(BtnUse, [this] { OnBtnUse(); });
  skin_look::OnClick(BtnTry, [this] { SkinShop::TakeTrial(param); });
  if (button) button->AddListener([this] { OnBtnShowPop(); });
}

void EfxSkinitem::init(const EfxTemplate& row, bool showDemo) {
  FindWidgets();
  Listen();
  param = row;
  showDemo_ = showDemo;
  // The cell goes back to a plain locked look first, so that nothing lit by an earlier filling
  // stays on when initView finds another state.
  SetActive(ImgBgSelect, false);
  SetActive(TipSelect, false);
  SetActive(BtnInUse, false);
  SetActive(BtnUse, false);
  SetActive(LockBg, true);
  SetActive(TipBest, false);
  SetActive(TipHot, false);
  skin_look::ShowLabel(TipBest, TipHot, row.label);
  SetActive(BtnTry, row.tryTimes > 0);
  if (row.tryTimes > 0) skin_look::ShowTrialsLeft(BtnTry, SkinShop::TrialsLeft(row));
  skin_look::SetText(TextLock, skin_look::BallLockText(row.id));
  skin_look::SetText(TxtName, LanguageManager::Instance().GetText("ball_efx_" + row.Key()));
  if (ImgBoard) ImgBoard->SetSprite(row.brick);
  if (ImgBreak) ImgBreak->SetSprite(row.shard);
  initView();
}

void EfxSkinitem::initView() {
  const bool inUse = SkinShop::InUse(SkinType::Efx, param.id);
  const bool owned = SkinShop::Owned(SkinType::Efx, param.id);
  ShowOwnership(owned, inUse, nullptr);
  if (!inUse && !owned && param.tryTimes > 0)
    skin_look::ShowTrialsLeft(BtnTry, SkinShop::TrialsLeft(param));
  // One effect per cell: later refreshes stop here. Without a brick there is no place to put it.
  if (efx || !ImgBoard) return;
  engine::GameObject* holder = ImgBoard->gameObject().parent();
  if (!holder) return;
  // The effect sits 10 above the cell's layer: a layer of 200 gives 210. SetLayer must use the
  // same offset.
  efx = skin_look::MakeEfx(param.efx, *holder, ImgBoard->transform().localPosition(), layer + 10,
                           true);
  if (!efx) return;
  efx->SetName("efx");
  efx->SetActive(false);
}

// NOTE: the whole cell, not only its state part: a trial that ends takes the effect from "in
// use" back to its lock, which the state part alone would leave showing.
void EfxSkinitem::Refresh() {
  init(param, showDemo_);
}

void EfxSkinitem::SetLayer(int panelLayer) {
  layer = panelLayer;
  // The layer is set before the refresh, so an effect made during it gets the new order at once.
  // One made earlier is not touched by the refresh and has its order changed below.
  Refresh();
  if (efx) ParticleManager::ChangeSortingOrder(*efx, layer + 10, true);
}

void EfxSkinitem::OnBtnShowPop() {
  AnalyicLogic::logSkin(AnalyicType::click_efx, param.id);
  auto data = std::make_shared<PanelSkinPreviewData>();
  data->skinType = SkinType::Efx;
  data->efxParam = param;
  engine::PanelManager::Of().Open<PanelSkinPreview>(data);
}

void EfxSkinitem::OnBtnUse() {
  SkinShop::UseEfx(param.id);
}

void EfxSkinitem::OnBtnTry(bool show) {
  SkinShop::TryEfx(param.id, show);
}

void EfxSkinitem::PlayEfx() {
  // A cell filled with showDemo false never plays, though its effect is still made.
  if (!efx || !showDemo_) return;
  if (ImgBoard) ImgBoard->gameObject().SetActive(false);
  efx->SetActive(true);
  skin_look::ReplayEfx(*efx);
  DelayCall(
      kDemoSeconds,
      [this] {
        // Both pointers are tested again because either widget may be absent; the brick returns as
        // the effect goes.
        if (efx) efx->SetActive(false);
        if (ImgBoard) ImgBoard->gameObject().SetActive(true);
      },
      true);
}

}  // namespace game
