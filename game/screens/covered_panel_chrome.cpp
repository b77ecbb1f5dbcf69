#include "game/screens/covered_panel_chrome.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/events/event_bus.h"
#include "engine/ui/event_records.h"
#include "engine/ui/panel_base.h"
#include "engine/ui/panel_manager.h"

namespace game {

namespace {

constexpr const char* kWatcher = "CoveredPanelChrome";
// What of a panel shows above its body and would be cut by a pop-up over it.
constexpr const char* kChrome[] = {"BtnClose", "TitleBar", "Title"};

}  // namespace

void CoveredPanelChrome::Watch(engine::Engine& engine) {
  if (engine.scene().Find(kWatcher)) return;
  engine.scene().CreateObject(kWatcher).AddComponent<CoveredPanelChrome>();
}

void CoveredPanelChrome::Awake() {
  engine::EventBus& bus = engine::EventBus::Of();
  bus.Register<engine::GEventOnPanelOpen>(this, [this](engine::GEventOnPanelOpen&) { Refresh(); });
  bus.Register<engine::GEventOnPanelClose>(this,
                                           [this](engine::GEventOnPanelClose&) { Refresh(); });
}

void CoveredPanelChrome::OnDestroy() {
  engine::EventBus::Of().UnregisterAll(this);
}

void CoveredPanelChrome::Refresh() {
  for (auto& h : hidden_) {
    if (engine::GameObject* g = h.Get()) g->SetActive(true);
  }
  hidden_.clear();
  std::vector<engine::PanelBase*> open = engine::PanelManager::Of().OpenPanels();
  if (open.size() < 2) return;
  open.pop_back();  // the top panel keeps all of its own
  for (engine::PanelBase* panel : open) {
    for (const char* name : kChrome) {
      engine::GameObject* g = panel->gameObject().Find(name);
      if (!g || !g->activeSelf()) continue;
      g->SetActive(false);
      hidden_.push_back(engine::Handle<engine::GameObject>(g));
    }
  }
}

}  // namespace game
