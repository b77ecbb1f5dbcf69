/*
 * Turns the pointer's state into press, drag and click calls on UI components. A press records the
 * object hit and its handler; moves may turn it into a drag, and a release ends it with either an
 * end of drag or a click. Handlers are kept as handles and looked up again before each call,
 * because a callback may destroy them. Cancel ends an unfinished press without a click.
 */
#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/core/camera.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/input/input.h"
#include "engine/render/render_walk.h"
#include "engine/ui/graphic.h"

namespace engine {

namespace {

// The first live component from `object` up its parents that handles presses (or drags).
Component* FindHandler(GameObject* object, bool drag) {
  for (GameObject* o = object; o; o = o->parent()) {
    for (std::size_t i = 0; i < o->componentCount(); ++i) {
      Component* c = o->component(i);
      auto* h = dynamic_cast<PointerHandler*>(c);
      // Disabled handlers are passed over, so the press goes on to the next handler further up.
      if (!h || c->isBeingDestroyed() || !c->isActiveAndEnabled()) continue;
      if (drag ? h->HandlesDrag() : h->HandlesPress()) return c;
    }
  }
  return nullptr;
}

PointerHandler* AsHandler(const Handle<Component>& h) {
  Component* c = h.Get();
  return c ? dynamic_cast<PointerHandler*>(c) : nullptr;
}

}  // namespace

EventSystem::EventSystem(Engine& engine) : engine_(engine) {
  engine.Get<Input>().SetUiHitTest([this](Vec2 screen) { return IsPointerOverUi(screen); });
  ownsHitTest_ = true;
}

EventSystem::~EventSystem() {
  OnShutdown();
}

void EventSystem::OnShutdown() {
  // The destructor calls this too, so the flag makes a second call do nothing. The hit test
  // captures this object and must be removed before it goes.
  if (!ownsHitTest_) return;
  ownsHitTest_ = false;
  if (Input* input = engine_.Find<Input>()) input->SetUiHitTest({});
}

void EventSystem::SetEnabled(bool on) {
  if (!on) Cancel();
  enabled_ = on;
}

void EventSystem::OnFrameStart() {
  Input* input = engine_.Find<Input>();
  if (!input || !enabled_) return;
  const PointerState& p = input->pointer();
  // The three checks run in this order, so a press and release within one frame still give a
  // complete tap.
  if (p.pressedThisFrame) PointerDown(p.position);
  if (p.isDown && pressed_) PointerMove(p.position);
  if (p.releasedThisFrame && pressed_) PointerUp(p.position);
}

Graphic* EventSystem::Raycast(Vec2 screen) const {
  struct Hit {
    Graphic* graphic;
    int order;
  };
  std::vector<Hit> targets;
  WalkRenderables(engine_.scene(), [&](Renderable& r, int order) {
    auto* g = dynamic_cast<Graphic*>(&r);
    if (g && g->raycastTarget()) targets.push_back({g, order});
  });
  // Equal orders keep their walk order, so the reverse scan tries the last drawn first: for orders
  // 0, 5, 5 it starts with the third.
  std::stable_sort(targets.begin(), targets.end(),
                   [](const Hit& a, const Hit& b) { return a.order < b.order; });
  Vec2 world = engine_.Find<Camera>() ? engine_.Find<Camera>()->ScreenToWorld(screen) : screen;
  for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
    if (it->graphic->Raycast(world)) return it->graphic;
  }
  return nullptr;
}

PointerEventData EventSystem::MakeEvent(Vec2 screen) const {
  PointerEventData e;
  e.screenPosition = screen;
  e.worldPosition = engine_.Get<Camera>().ScreenToWorld(screen);
  e.pressWorldPosition = pressWorld_;
  e.worldDelta = e.worldPosition - lastWorld_;
  e.pressTarget = pressObject_.Get();
  return e;
}

void EventSystem::PointerDown(Vec2 screen) {
  if (!enabled_) return;
  // A second press without a release first ends the earlier one, so its handler still gets its
  // OnPointerUp.
  Cancel();
  Graphic* hit = Raycast(screen);
  pressed_ = true;
  pressScreen_ = screen;
  pressWorld_ = lastWorld_ = engine_.Get<Camera>().ScreenToWorld(screen);
  pressObject_ = hit ? &hit->gameObject() : nullptr;
  pressHandler_ = hit ? FindHandler(&hit->gameObject(), false) : nullptr;
  if (PointerHandler* h = AsHandler(pressHandler_)) h->OnPointerDown(MakeEvent(screen));
}

void EventSystem::PointerMove(Vec2 screen) {
  if (!pressed_) return;
  PointerEventData e = MakeEvent(screen);
  // Distance is measured from the press point, not the last position, so slow moves add up: an
  // offset of (6, 8) is 10 pixels and starts the drag. The same event then also goes to OnDrag.
  if (!dragging_ && (screen - pressScreen_).Length() >= kDragThreshold && pressObject_) {
    dragging_ = true;
    dragHandler_ = FindHandler(pressObject_.Get(), true);
    if (PointerHandler* h = AsHandler(dragHandler_)) h->OnBeginDrag(e);
  }
  if (dragging_ && e.worldDelta != Vec2{}) {
    if (PointerHandler* h = AsHandler(dragHandler_)) h->OnDrag(e);
  }
  // Updated before a drag starts too, so the first OnDrag carries only the latest step, not the
  // whole way from the press.
  lastWorld_ = e.worldPosition;
}

void EventSystem::PointerUp(Vec2 screen) {
  if (!pressed_) return;
  // The release position counts as a move first, so one that crosses the threshold ends as a drag
  // and not as a click.
  PointerMove(screen);
  PointerEventData e = MakeEvent(screen);
  // Cleared before the callbacks: if one of them disables the system, Cancel sends no second
  // release.
  pressed_ = false;
  if (PointerHandler* h = AsHandler(pressHandler_)) h->OnPointerUp(e);
  if (dragging_) {
    if (PointerHandler* h = AsHandler(dragHandler_)) h->OnEndDrag(e);
  } else if (PointerHandler* h = AsHandler(pressHandler_)) {
    Graphic* hit = Raycast(screen);
    // Handlers are compared, not pictures, so releasing over another child of the same button
    // still clicks.
    if (hit && FindHandler(&hit->gameObject(), false) == pressHandler_.Get()) h->OnPointerClick(e);
  }
  dragging_ = false;
  pressHandler_ = dragHandler_ = nullptr;
  pressObject_ = nullptr;
}

void EventSystem::Tap(GameObject& target) {
  if (!enabled_) return;
  Cancel();
  Vec2 corners[4];
  target.transform().GetWorldCorners(corners);
  const Vec2 centre = (corners[0] + corners[2]) * 0.5f;
  const Vec2 screen = engine_.Get<Camera>().WorldToScreen(centre);
  pressWorld_ = lastWorld_ = centre;
  // Set only so that MakeEvent fills in the press target; pressed_ stays false throughout.
  pressObject_ = &target;
  Handle<Component> handler = FindHandler(&target, false);
  PointerEventData e = MakeEvent(screen);
  pressObject_ = nullptr;
  if (PointerHandler* h = AsHandler(handler)) h->OnPointerDown(e);
  if (PointerHandler* h = AsHandler(handler)) h->OnPointerUp(e);
  if (PointerHandler* h = AsHandler(handler)) h->OnPointerClick(e);
}

void EventSystem::Cancel() {
  if (pressed_) {
    // The release is reported at the press point, as the latest screen position is not kept.
    PointerEventData e = MakeEvent(pressScreen_);
    if (PointerHandler* h = AsHandler(pressHandler_)) h->OnPointerUp(e);
    if (dragging_) {
      if (PointerHandler* h = AsHandler(dragHandler_)) h->OnEndDrag(e);
    }
  }
  pressed_ = dragging_ = false;
  pressHandler_ = dragHandler_ = nullptr;
  pressObject_ = nullptr;
}

}  // namespace engine
