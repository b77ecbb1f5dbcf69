/*
 * Binds a cell to its child widgets, redraws it on skin events and switches its buttons and marks.
 * FindWidgets has to run before ShowOwnership, whose pointers are null until then and would be
 * skipped. FindWidgets and Listen each do their work once behind a flag, so a cell can call them
 * on every fill.
 */
#include "game/screens/skin_cell.h"

#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/events/event_bus.h"
#include "engine/ui/button.h"
#include "engine/ui/panel_manager.h"
#include "game/level/level_events.h"
#include "game/screens/panel_skin.h"
#include "game/screens/skin_cell_look.h"

namespace game {

using skin_look::SetActive;

void SkinCell::FindWidgets() {
  if (found_) return;
  found_ = true;
  engine::GameObject& cell = gameObject();
  button = cell.GetComponent<engine::Button>();
  ImgBgSelect = cell.Find("ImgBgSelect");
  TipSelect = cell.Find("TipSelect");
  TipBest = cell.Find("TipBest");
  TipHot = cell.Find("TipHot");
  BtnUse = cell.Find("BtnUse");
  BtnInUse = cell.Find("BtnInUse");
  BtnTry = cell.Find("BtnTry");
  LockBg = cell.Find("LockBg");
  TextLock = cell.Find("TextLock");
  LightLayout = cell.Find("LightLayout");
  TxtName = cell.Find("TxtName");
  // Comes last, so an override can rely on the shared pointers.
  FindOwnWidgets();
}

void SkinCell::Listen() {
  if (listening_) return;
  listening_ = true;
  // NOTE: a cell that never started gets no OnDestroy to unregister it, so the handler checks
  // that the cell is still there.
  engine::Handle<SkinCell> self(this);
  engine::EventBus::Of().Register<OnBallSkinEvent>(this, [self](OnBallSkinEvent&) {
    SkinCell* cell = self.Get();
    if (cell && engine::PanelManager::Of().IsOpen<PanelSkin>()) cell->Refresh();
  });
}

void SkinCell::OnDestroy() {
  engine::EventBus::Of().UnregisterAll(this);
}

void SkinCell::ShowOwnership(bool owned, bool inUse, engine::GameObject* others) {
  if (inUse || owned) {
    for (engine::GameObject* g : {BtnTry, BtnUse, BtnInUse, LockBg, TipBest, TipHot, others})
      SetActive(g, false);
    // Being in use wins over being owned: with both true, BtnInUse comes back on and BtnUse stays
    // hidden.
    SetActive(inUse ? BtnInUse : BtnUse, true);
  }
  // Outside the branch, so the marks also go off for a skin neither owned nor in use.
  SetActive(ImgBgSelect, inUse);
  SetActive(TipSelect, inUse);
}

}  // namespace game
