/*
 * Builds panels on demand under one root canvas and drives them through opening, showing and
 * closing. OpenPanel looks a panel up by its slot, has Create build it when none is there, then
 * runs BringToTop, the open steps and Show. Close hides the panel but keeps its objects for the
 * next open. openOrder_ lists open panels from oldest to latest, and Top, CloseAll and Back work
 * from it. Panel code and event handlers may close or destroy a panel, so OpenPanel and Close
 * carry a handle across such calls.
 */
#include "engine/ui/panel_manager.h"

#include <algorithm>
#include <cctype>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/events/event_bus.h"
#include "engine/input/input.h"
#include "engine/res/resource_loader.h"
#include "engine/tween/ease.h"
#include "engine/tween/transform_tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_records.h"
#include "engine/ui/event_system.h"
#include "engine/ui/focus_navigator.h"
#include "engine/ui/image.h"
#include "engine/ui/input_blocker.h"

namespace engine {

namespace {

// Indexed by PanelLevel, like the names below, so both follow the enum's order. At 50 apart, 38
// Common panels fit from 100 to 1950 before the next would reach 2000.
constexpr int kLevelBase[] = {100, 2000, 5000};
constexpr const char* kLevelNames[] = {"Common", "Top", "Highest"};

void Stretch(GameObject& object) {
  RectTransform& t = object.transform();
  // Anchors on the parent's corners with no extra size keep the object exactly as large as its
  // parent, even when that resizes.
  t.SetAnchors({0, 0}, {1, 1});
  t.SetPivot({0.5f, 0.5f});
  t.SetSizeDelta({0, 0});
  t.SetAnchoredPosition({0, 0});
}

}  // namespace

PanelManager::PanelManager(Engine& engine) : engine_(engine) {
  engine.Get<EventSystem>();
  engine.Get<FocusNavigator>();
}

PanelManager::~PanelManager() = default;

PanelManager& PanelManager::Of() {
  return Engine::Current().Get<PanelManager>();
}

std::string PanelManager::LayoutOf(std::string_view panelName) {
  std::string s(panelName);
  // std::tolower is undefined for negative values, which a plain char can hold, hence the cast.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// Forgets the panels without running OnClose or their on-closed actions.
void PanelManager::OnShutdown() {
  panels_.clear();
  openOrder_.clear();
}

GameObject& PanelManager::root() {
  if (GameObject* r = root_.Get()) return *r;
  GameObject& r = engine_.scene().CreateObject("UIRoot");
  r.AddComponent<Canvas>();
  // LevelRoot picks a level by child index, so these three must be the root's first children, in
  // enum order.
  for (const char* name : kLevelNames) Stretch(engine_.scene().CreateObject(name, &r));
  root_ = &r;
  return r;
}

Canvas& PanelManager::rootCanvas() {
  return *root().GetComponent<Canvas>();
}

GameObject& PanelManager::LevelRoot(PanelLevel level) {
  return *root().child(static_cast<std::size_t>(level));
}

PanelBase* PanelManager::Lookup(std::size_t slot) const {
  // Null for a type never opened and for a panel since destroyed; OpenPanel then builds it anew.
  return slot < panels_.size() ? panels_[slot].Get() : nullptr;
}

PanelBase* PanelManager::Find(std::string_view panelName) const {
  for (const Handle<PanelBase>& h : panels_) {
    if (PanelBase* p = h.Get(); p && p->panelName() == panelName) return p;
  }
  return nullptr;
}

PanelBase* PanelManager::Top() const {
  for (auto it = openOrder_.rbegin(); it != openOrder_.rend(); ++it) {
    if (PanelBase* p = it->Get(); p && p->isOpen()) return p;
  }
  return nullptr;
}

std::vector<PanelBase*> PanelManager::OpenPanels() const {
  std::vector<PanelBase*> out;
  for (const auto& h : openOrder_) {
    if (PanelBase* p = h.Get(); p && p->isOpen()) out.push_back(p);
  }
  return out;
}

PanelBase* PanelManager::Create(std::string_view name, AddFn add, PanelLevel level) {
  GameObject& holder = engine_.scene().CreateObject(std::string(name), &LevelRoot(level));
  Stretch(holder);
  Canvas& canvas = holder.AddComponent<Canvas>();
  canvas.SetOverrideSorting(true);
  // Made before the body, so that as the earlier sibling it lies behind the panel's content.
  GameObject& veil = engine_.scene().CreateObject("Veil", &holder);
  Stretch(veil);
  veil.AddComponent<Image>().SetColor(Color::Black().WithAlpha(PanelBase::kVeilAlpha));

  std::string error;
  std::string layout = LayoutOf(name);
  GameObject* body = nullptr;
  ResourceLoader& loader = engine_.Get<ResourceLoader>();
  const bool hasLayout = loader.ResolvePrefab(layout).has_value();
  if (hasLayout) body = loader.Instantiate(layout, &holder, &error);
  // A layout that exists but fails to build is a fault in either mode; one that is missing is a
  // fault only when layouts are required.
  if (!body && (hasLayout || layoutsRequired_)) {
    if (!hasLayout)
      error = (loader.root() / "layouts" / (layout + ".json")).string() +
              ": missing: the layout of " + std::string(name);
    Log::Fault(error);
    // Takes the veil along; the slot stays empty, so the next open tries again.
    engine_.scene().Destroy(holder);
    EventBus::Of().Send(GEventPanelFault{std::string(name), error});
    return nullptr;
  }
  if (!body) {
    Log::Info("PanelManager: ", name, ": no layout '", layout, "'; the panel opens empty");
    body = &engine_.scene().CreateObject(std::string(name), &holder);
    Stretch(*body);
  }
  PanelBase& panel = add(*body);
  panel.panelName_ = std::string(name);
  panel.level_ = level;
  panel.holder_ = &holder;
  // The panel's constructor decides about the veil, so this has to wait until the component is
  // added.
  veil.SetActive(panel.hasVeil_);
  return &panel;
}

// Runs once per panel: a second run would send two click events per press. Buttons created later
// get no listener here.
void PanelManager::HookButtons(PanelBase& panel) {
  std::vector<Button*> buttons;
  panel.gameObject().GetComponentsInChildren<Button>(buttons, true);
  for (Button* b : buttons) {
    b->AddListener([] { EventBus::Of().Send(GEventButtonClick{}); });
  }
}

void PanelManager::BringToTop(PanelBase& panel) {
  // Starting one step below the base gives the first panel the base itself. With others open at
  // 100 and 150 the result is 200; a panel reopened alone stays at its base, since its own layer
  // is not counted.
  int layer = kLevelBase[static_cast<int>(panel.level_)] - kLayerStep;
  for (PanelBase* p : OpenPanels()) {
    if (p != &panel && p->level_ == panel.level_) layer = std::max(layer, p->layer_);
  }
  panel.layer_ = layer + kLayerStep;
  GameObject* holder = panel.holder_.Get();
  holder->GetComponent<Canvas>()->SetSortingOrder(panel.layer_);
  holder->SetAsLastSibling();
  // Removing the old entry first keeps one entry per panel and moves a reopened one to the end.
  std::erase_if(openOrder_, [&](const Handle<PanelBase>& h) { return h.Get() == &panel; });
  openOrder_.emplace_back(&panel);
  panel.open_ = true;
  holder->SetActive(true);
}

// The level counts only at creation; a later open keeps the panel on its first level.
PanelBase* PanelManager::OpenPanel(std::size_t slot, std::string_view name, AddFn add,
                                   std::shared_ptr<PanelData> data, PanelLevel level,
                                   std::function<void()> onClosed) {
  PanelBase* panel = Lookup(slot);
  if (!panel) {
    panel = Create(name, add, level);
    if (!panel) return nullptr;
    if (slot >= panels_.size()) panels_.resize(slot + 1);
    panels_[slot] = panel;
  }
  Handle<PanelBase> alive(panel);
  panel->data_ = std::move(data);
  // Reopening an open panel replaces its earlier on-closed action, which then never runs.
  panel->onClosed_ = std::move(onClosed);
  ++panel->openCount_;
  BringToTop(*panel);
  if (!panel->initialised_) {
    // Set before the call, so an OnInit that opens its own panel again does not start a second
    // set-up.
    panel->initialised_ = true;
    panel->OnInit();
    // Set-up ends with the click sound hook on every button, those made by OnInit included.
    if (alive) HookButtons(*panel);
  }
  Log::Info("PanelManager: open ", panel->panelName_);
  EventBus::Of().Send(GEventOnPanelOpen{panel->panelName_});
  // A handler or step may close or destroy the panel; stop once it is gone or shut.
  if (!alive || !panel->open_) return alive.Get();
  panel->OnOpen(panel->data_);
  if (alive && panel->open_) Show(*panel);
  // A panel closed during its own steps is still returned; a destroyed one gives null.
  return alive.Get();
}

void PanelManager::Show(PanelBase& panel) {
  panel.showCompleted_ = false;
  panel.showTween_.Kill();
  panel.OnShow();
  if (!panel.showAnimation_) {
    panel.showCompleted_ = true;
    panel.OnShowCompleted();
    return;
  }
  // Scales the body rather than the holder, so the veil covers the full screen throughout.
  panel.transform().SetLocalScale({PanelBase::kShowFromScale, PanelBase::kShowFromScale});
  Handle<PanelBase> h(&panel);
  panel.showTween_ = ScaleTo(panel.transform(), 1.0f, PanelBase::kShowSeconds)
                         .SetEase(Ease::OutBack)
                         .SetUpdate(true)
                         .OnComplete([h] {
                           if (!h) return;
                           h->showCompleted_ = true;
                           h->OnShowCompleted();
                         });
}

void PanelManager::Close(PanelBase& panel) {
  if (!panel.open_) return;
  Handle<PanelBase> alive(&panel);
  // Cleared before OnClose, so a nested Close of the same panel returns at once.
  panel.open_ = false;
  std::erase_if(openOrder_, [&](const Handle<PanelBase>& h) { return h.Get() == &panel; });
  panel.showTween_.Kill();
  panel.OnClose();
  if (!alive) return;
  // Closing in mid-animation leaves a partial scale, which would show at the next open if that one
  // is not animated.
  panel.transform().SetLocalScale({1, 1});
  if (GameObject* holder = panel.holder_.Get()) holder->SetActive(false);
  // Copied because the on-closed action may destroy the panel before the event is sent.
  std::string name = panel.panelName_;
  Log::Info("PanelManager: close ", name);
  // The field is emptied before the action runs, so an action that reopens this panel can store a
  // new one without losing it.
  auto onClosed = std::move(panel.onClosed_);
  panel.onClosed_ = nullptr;
  if (onClosed) onClosed();
  EventBus::Of().Send(GEventOnPanelClose{name});
}

void PanelManager::CloseAll() {
  // The list is read again after each close, since closing one panel may close or open others.
  for (auto panels = OpenPanels(); !panels.empty(); panels = OpenPanels()) Close(*panels.back());
}

InputBlocker& PanelManager::CreatePointHolder() {
  if (InputBlocker* b = blocker_.Get()) return *b;
  GameObject& holder = engine_.scene().CreateObject("PointHolder", &root());
  Stretch(holder);
  Canvas& canvas = holder.AddComponent<Canvas>();
  canvas.SetOverrideSorting(true);
  canvas.SetSortingOrder(kBlockerOrder);
  InputBlocker& blocker = holder.AddComponent<InputBlocker>();
  // Starts inactive, so creating the blocker does not yet stop touches.
  holder.SetActive(false);
  blocker_ = &blocker;
  return blocker;
}

void PanelManager::SetBlock(bool on) {
  CreatePointHolder().SetBlock(on);
}

bool PanelManager::isBlocking() const {
  InputBlocker* b = blocker_.Get();
  // Asking does not create the blocker; without one nothing is blocked.
  return b && b->isBlocking();
}

void PanelManager::OnFrameStart() {
  Input* input = engine_.Find<Input>();
  if (input && input->backPressed()) HandleBack();
}

void PanelManager::HandleBack() {
  PanelBase* top = Top();
  if (!top || isBlocking()) return;
  Log::Info("PanelManager: back on ", top->panelName_);
  top->OnBack();
}

void PanelBase::Close() {
  PanelManager::Of().Close(*this);
}

void PanelBase::OnBack() {
  GameObject* close = gameObject().Find("BtnClose");
  Button* button = close ? close->GetComponent<Button>() : nullptr;
  if (button && close->activeInHierarchy() && button->interactable()) button->Click();
}

}  // namespace engine
