/*
 * Builds the ball and effect cells once, at init, from the skin tables, and puts them in order
 * again at each opening according to what the player owns. One scroll view serves both tabs:
 * ShowTab swaps its content and the matching buttons, and runs the Demo routine only while the
 * effect tab is up. The built lists keep table order for good, while ballCells and efxCells are
 * rewritten by OrderCells. Demo walks efxCells across its waits, so it has to be stopped before
 * that list changes; closing the panel and every tab switch stop it.
 */
#include "game/screens/panel_skin.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/res/resource_loader.h"
#include "engine/ui/button.h"
#include "engine/ui/grid_layout.h"
#include "engine/ui/scroll_view.h"
#include "game/analytics/analyic_logic.h"
#include "game/data/game_config.h"
#include "game/data/save_manager.h"
#include "game/data/template_manager.h"
#include "game/screens/ball_skin_item.h"
#include "game/screens/btn_coin.h"
#include "game/screens/efx_skin_item.h"
#include "game/screens/end_widgets.h"
#include "game/screens/panel_base_frame.h"
#include "game/screens/skin_cell_look.h"
#include "game/screens/skin_shop.h"

namespace game {

using skin_look::OnClick;
using skin_look::SetActive;

namespace {

// Rows the player does not own first, then the owned ones, each in table order.
template <class Row, class Owned>
std::vector<const Row*> NotOwnedFirst(const std::vector<const Row*>& rows, Owned owned) {
  std::vector<const Row*> out(rows);
  std::stable_partition(out.begin(), out.end(), [&](const Row* r) { return !owned(r->id); });
  return out;
}

// Returns pointers into the table, not copies, so they hold only while the table's rows stay where
// they are.
template <class Row, class Table>
std::vector<const Row*> Rows(const Table& table) {
  std::vector<const Row*> rows;
  for (const Row& row : table) rows.push_back(&row);
  return rows;
}

// Returns null when the layout can't be made or has no Cell component; the reason is logged, and
// an object without the component is destroyed so that no stray child stays in the grid.
template <class Cell>
Cell* MakeCell(const char* layout, engine::GameObject* parent) {
  std::string error;
  engine::GameObject* g = engine::ResourceLoader::Of().Instantiate(layout, parent, &error);
  Cell* cell = g ? g->GetComponent<Cell>() : nullptr;
  if (!cell) {
    engine::Log::Error("PanelSkin: layout ", layout, ": ",
                       error.empty() ? "no cell component" : error);
    if (g) g->scene().Destroy(*g);
  }
  return cell;
}

}  // namespace

void PanelSkin::OnInit() {
  engine::GameObject& body = gameObject();
  AttachPanelBaseFrame(body, true);
  TxtCoin = body.GetComponentInChildren<BtnCoin>(true);
  SkinLayout = body.Find("SkinLayout");
  EfxLayout = body.Find("EfxLayout");
  BtnBallSelect = body.Find("BtnBallSelect");
  BtnBallUnSelect = body.Find("BtnBallUnSelect");
  BtnEffectSelect = body.Find("BtnEffectSelect");
  BtnEffectUnSelect = body.Find("BtnEffectUnSelect");
  ImgCircle = body.Find("ImgCircle");
  BtnClose = body.Find("BtnClose");
  if (auto* g = body.Find("Scroll_View")) scroll_ = g->GetComponent<engine::ScrollView>();
  OnClick(BtnBallSelect, [this] { OnBtnSelect(); });
  OnClick(BtnBallUnSelect, [this] { OnBtnUnSelect(); });
  OnClick(BtnEffectSelect, [this] { OnEfxSelect(); });
  OnClick(BtnEffectUnSelect, [this] { OnEfxUnSelect(); });
  OnClick(BtnClose, [this] { Close(); });
  // The two grids must be looked up before this, as the cells are created as their children.
  BuildCells();
  fresh_ = true;
}

// A failed layout ends only its own loop: every later row would use the same layout, while the
// other kind of cell is still tried.
void PanelSkin::BuildCells() {
  if (!SkinLayout || !EfxLayout) {
    engine::Log::Error("PanelSkin: layout panelskin has no SkinLayout or EfxLayout");
    return;
  }
  TemplateManager& tables = TemplateManager::Instance();
  for (const EfxTemplate* row : Rows<EfxTemplate>(tables.GetEfxTemplate())) {
    auto* cell = MakeCell<EfxSkinitem>("efxskinitem", EfxLayout);
    if (!cell) break;
    cell->gameObject().SetName(row->name);
    cell->layer = layer();
    cell->init(*row, true);
    efxBuilt_.push_back(cell);
  }
  for (const BallTemplate* row : Rows<BallTemplate>(tables.GetBallTemplate())) {
    auto* cell = MakeCell<BallSkinItem>("ballskinitem", SkinLayout);
    if (!cell) break;
    cell->gameObject().SetName(row->name);
    cell->layer = layer();
    cell->init(*row);
    ballBuilt_.push_back(cell);
  }
}

// The order is the player's at this opening: a skin that came into the player's hands since
// the last one moves behind the others.
void PanelSkin::OrderCells() {
  auto order = [](const auto& built, auto& cells, SkinType type) {
    // Starting from table order, not from the last screen order, keeps each group in table order.
    // With rows 1, 2, 3, 4 and 1 and 3 owned, the order is 2, 4, 1, 3; once 2 is owned too, it is
    // 4, 1, 2, 3.
    cells = built;
    std::stable_partition(cells.begin(), cells.end(),
                          [type](auto* c) { return !SkinShop::Owned(type, c->param.id); });
    for (std::size_t i = 0; i < cells.size(); ++i) cells[i]->gameObject().SetSiblingIndex(i);
  };
  order(ballBuilt_, ballCells, SkinType::Ball);
  order(efxBuilt_, efxCells, SkinType::Efx);
  // Reads the flag and clears it, so the first opening skips the refill that BuildCells has just
  // done. Later openings run init on the ball cells again with the row they hold, while effect
  // cells only take the panel's current layer.
  const bool fresh = std::exchange(fresh_, false);
  for (BallSkinItem* cell : ballCells) {
    if (fresh) continue;
    cell->layer = layer();
    cell->init(cell->param);
  }
  for (EfxSkinitem* cell : efxCells) {
    if (!fresh) cell->SetLayer(layer());
  }
  // The grids are arranged last, after the sibling indexes have been set.
  for (engine::GameObject* grid : {SkinLayout, EfxLayout}) {
    if (auto* g = grid ? grid->GetComponent<engine::GridLayout>() : nullptr) g->Arrange();
  }
}

void PanelSkin::OnOpen(const std::shared_ptr<engine::PanelData>& /*data*/) {
  DataAs<PanelSkinData>();
  end_widgets::WakeCoinCounter(TxtCoin);
  SetActive(ImgCircle, SaveManager::GetBool(GameConfig::SKIN_CIRCLE, true));
  OrderCells();
  ShowTab(false);
}

void PanelSkin::OnClose() {
  StopDemo();
}

void PanelSkin::OnBtnUnSelect() {
  AnalyicLogic::logEvent(AnalyicType::click_skin_ball);
  ShowTab(false);
}

void PanelSkin::OnEfxUnSelect() {
  AnalyicLogic::logEvent(AnalyicType::click_skin_efx);
  // OnOpen reads this key with a default of true, so the mark shows until the effect tab is first
  // chosen.
  SaveManager::SetBool(GameConfig::SKIN_CIRCLE, false);
  SetActive(ImgCircle, false);
  ShowTab(true);
}

void PanelSkin::ShowTab(bool efx) {
  efxTab_ = efx;
  // Stopping first means that choosing the effect tab again starts the round anew instead of
  // running two demos at once.
  StopDemo();
  SetActive(BtnBallSelect, !efx);
  SetActive(BtnEffectUnSelect, !efx);
  SetActive(BtnBallUnSelect, efx);
  SetActive(BtnEffectSelect, efx);
  SetActive(SkinLayout, !efx);
  SetActive(EfxLayout, efx);
  if (scroll_) {
    scroll_->SetContent(efx ? EfxLayout : SkinLayout);
    scroll_->SetVerticalNormalizedPosition(1);
  }
  if (efx) {
    demoRunning_ = true;
    demo_ = StartRoutine(Demo());
  }
}

void PanelSkin::StopDemo() {
  // The flag, not the id, tells whether there is a routine to stop, so a second call does nothing.
  if (demoRunning_) StopRoutine(demo_);
  demoRunning_ = false;
}

// Waits before each cell, so the first effect plays 2 seconds after the tab appears, and a round
// of 5 cells takes 10 seconds. It has no end of its own; StopDemo ends it.
engine::Routine PanelSkin::Demo() {
  for (;;) {
    for (EfxSkinitem* cell : efxCells) {
      co_await engine::WaitForSecondsRealtime(kDemoGapSeconds);
      cell->PlayEfx();
    }
    // With no cells the inner loop never suspends, and without this wait the outer loop would spin
    // forever and freeze the game.
    if (efxCells.empty()) co_await engine::WaitForSecondsRealtime(kDemoGapSeconds);
  }
}

}  // namespace game
