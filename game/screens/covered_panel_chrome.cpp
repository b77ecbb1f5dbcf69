#include "game/screens/covered_panel_chrome.h"

#include <algorithm>
#include <optional>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/events/event_bus.h"
#include "engine/ui/event_records.h"
#include "engine/ui/grid_layout.h"
#include "engine/ui/panel_base.h"
#include "engine/ui/panel_manager.h"
#include "engine/ui/rect_mask.h"

namespace game {

namespace {

constexpr const char* kWatcher = "CoveredPanelChrome";
// What of a panel shows above its body and would be cut by a pop-up over it.
constexpr const char* kChrome[] = {"BtnClose", "TitleBar", "Title"};
// The frame of a panel: the widget its parts lie on.
constexpr const char* kBody = "Body";

struct Box {
  engine::Vec2 lower{1e9f, 1e9f}, upper{-1e9f, -1e9f};
  void Add(const engine::GameObject& g) {
    engine::Vec2 corners[4];
    g.transform().GetWorldCorners(corners);
    for (const engine::Vec2& c : corners) {
      lower = {std::min(lower.x, c.x), std::min(lower.y, c.y)};
      upper = {std::max(upper.x, c.x), std::max(upper.y, c.y)};
    }
  }
  // `g` and all it shows below it; what a mask clips counts as the mask's rect.
  void AddDrawn(const engine::GameObject& g) {
    Add(g);
    if (g.GetComponent<engine::RectMask>()) return;
    for (std::size_t i = 0; i < g.childCount(); ++i) {
      if (g.child(i)->activeSelf()) AddDrawn(*g.child(i));
    }
  }
  // Some of `o` lies inside this box and some outside: the box's edge runs through it.
  bool Cuts(const Box& o) const {
    constexpr float kSlack = 0.01f;  // world units; edges that merely touch cut nothing
    const bool meets = o.lower.x + kSlack < upper.x && lower.x + kSlack < o.upper.x &&
                       o.lower.y + kSlack < upper.y && lower.y + kSlack < o.upper.y;
    const bool inside = o.lower.x >= lower.x && o.upper.x <= upper.x && o.lower.y >= lower.y &&
                        o.upper.y <= upper.y;
    return meets && !inside;
  }
};

// A panel measured at the full size its show animation grows it to, while this lives.
class FullSize {
 public:
  explicit FullSize(engine::PanelBase& panel)
      : root_(panel.transform()), growing_(root_.localScale()) {
    root_.SetLocalScale({1, 1});
  }
  ~FullSize() { root_.SetLocalScale(growing_); }
  FullSize(const FullSize&) = delete;
  FullSize& operator=(const FullSize&) = delete;

 private:
  engine::RectTransform& root_;
  engine::Vec2 growing_;
};

// What the top panel draws over: its body and the parts on it (a title may stand out above).
std::optional<Box> CoverOf(engine::PanelBase& top) {
  engine::GameObject* body = top.gameObject().Find(kBody);
  if (!body || !body->activeInHierarchy()) return std::nullopt;
  FullSize full(top);
  Box box;
  box.Add(*body);
  for (std::size_t i = 0; i < body->childCount(); ++i) {
    if (body->child(i)->activeSelf()) box.Add(*body->child(i));
  }
  return box;
}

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
  const std::optional<Box> cover = CoverOf(*open.back());
  open.pop_back();  // the top panel keeps all of its own
  auto hide = [this](engine::GameObject& g) {
    g.SetActive(false);
    hidden_.push_back(engine::Handle<engine::GameObject>(&g));
  };
  for (engine::PanelBase* panel : open) {
    for (const char* name : kChrome) {
      engine::GameObject* g = panel->gameObject().Find(name);
      if (g && g->activeSelf()) hide(*g);
    }
    // A part of the panel's body that the pop-up's edge runs through goes too: half a gauge
    // or a strip of a board peeking out under the pop-up reads as a fault, not as the panel.
    if (!cover) continue;
    FullSize full(*panel);
    auto cut = [&](const engine::GameObject& part) {
      Box box;
      box.AddDrawn(part);
      return cover->Cuts(box);
    };
    engine::GameObject* body = panel->gameObject().Find(kBody);
    if (body && body->activeInHierarchy()) {
      for (std::size_t i = 0; i < body->childCount(); ++i) {
        engine::GameObject& part = *body->child(i);
        if (part.activeSelf() && cut(part)) hide(part);
      }
    }
    // So does a grid of cells (a shop's) that the edge runs through, as a whole: a grid closes
    // up round a cell put away on its own.
    std::vector<engine::GridLayout*> grids;
    panel->gameObject().GetComponentsInChildren<engine::GridLayout>(grids);
    for (engine::GridLayout* grid : grids) {
      engine::GameObject& cells = grid->gameObject();
      for (std::size_t i = 0; i < cells.childCount(); ++i) {
        if (cells.child(i)->activeSelf() && cut(*cells.child(i))) {
          hide(cells);
          break;
        }
      }
    }
  }
}

}  // namespace game
