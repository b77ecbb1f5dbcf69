/*
 * Moves a keyboard focus between the buttons of the top panel and shows it with a ring. Each frame
 * start first syncs with the top panel, then turns key presses into moves and applies them one by
 * one; a press reaches the button through EventSystem::Tap. Sync also runs late in the frame, and
 * it stores the focus of a panel being left so that it can return. A pointer press clears the
 * focus and the memory, and focus stays away until a key is pressed.
 */
#include "engine/ui/focus_navigator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/camera.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/input/keyboard.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/focus_ring.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/panel_manager.h"
#include "engine/ui/scroll_view.h"

namespace engine {

namespace {

struct Bounds {
  Vec2 min, max;
  Vec2 centre() const { return (min + max) * 0.5f; }
};

Bounds WorldBounds(const GameObject& object) {
  Vec2 corners[4];
  object.transform().GetWorldCorners(corners);
  Bounds b{corners[0], corners[0]};
  // Going over all four corners gives the enclosing box even when the object is rotated.
  for (const Vec2& p : corners) {
    b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
    b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
  }
  return b;
}

// Rows from the top, each from the left: a button starts a new row when its centre lies below
// the bottom of the row's first button.
void SortInReadingOrder(std::vector<Button*>& buttons) {
  std::vector<std::pair<Button*, Bounds>> items;
  for (Button* b : buttons) items.emplace_back(b, WorldBounds(b->gameObject()));
  std::stable_sort(items.begin(), items.end(),
                   [](const auto& a, const auto& b) { return a.second.max.y > b.second.max.y; });
  buttons.clear();
  std::size_t rowStart = 0;
  auto flushRow = [&](std::size_t end) {
    std::stable_sort(
        items.begin() + static_cast<std::ptrdiff_t>(rowStart),
        items.begin() + static_cast<std::ptrdiff_t>(end),
        [](const auto& a, const auto& b) { return a.second.centre().x < b.second.centre().x; });
    for (std::size_t i = rowStart; i < end; ++i) buttons.push_back(items[i].first);
    rowStart = end;
  };
  // If a row's first button spans y 60 to 100, a centre at 70 stays in the row and one at 50
  // starts the next. Sorting by top edge beforehand makes the first button of each row its
  // highest.
  for (std::size_t i = 1; i < items.size(); ++i) {
    if (items[i].second.centre().y < items[rowStart].second.min.y) flushRow(i);
  }
  flushRow(items.size());
}

// The scroll view whose content holds `object`, if any: there a button may lie out of view,
// and focusing it scrolls it in.
ScrollView* ScrollerOf(const GameObject& object) {
  for (GameObject* p = object.parent(); p; p = p->parent()) {
    auto* view = p->GetComponent<ScrollView>();
    // The content check leaves out buttons that sit under the scroll view but outside its content,
    // as these do not scroll.
    if (view && view->content() && object.IsChildOf(*view->content())) return view;
  }
  return nullptr;
}

constexpr float kScrollMargin = 24;  // viewport units left beyond a button scrolled in

void ScrollIntoView(const GameObject& object) {
  ScrollView* view = ScrollerOf(object);
  GameObject* viewport = view ? view->viewport() : nullptr;
  if (!viewport) return;
  const Rect shown = viewport->transform().rect();
  Vec2 corners[4];
  object.transform().GetWorldCorners(corners);
  // Measured in the viewport's own space, where its rect is given. With the lower edge of the view
  // at -300 and a button reaching down to -340, the scroll is 40 + 24 = 64. If both edges stick
  // out, the lower one decides.
  float low = std::numeric_limits<float>::max(), high = -low;
  for (const Vec2& c : corners) {
    const float y = viewport->transform().InverseTransformPoint(c).y;
    low = std::min(low, y);
    high = std::max(high, y);
  }
  if (low < shown.y)
    view->ScrollBy(shown.y - low + kScrollMargin);
  else if (high > shown.y + shown.height)
    view->ScrollBy(shown.y + shown.height - high - kScrollMargin);
}

}  // namespace

void FocusNavigator::OnFrameStart() {
  Input* input = engine_.Find<Input>();
  if (input && input->pointer().pressedThisFrame) PutAway();
  PanelManager* panels = engine_.Find<PanelManager>();
  Keyboard* keys = engine_.Find<Keyboard>();
  // Set before Sync, so a panel found new in this same frame already gets its focus.
  if (keys && !keys->presses().empty()) keysInUse_ = true;
  Sync(panels ? panels->Top() : nullptr);
  PanelBase* top = top_.Get();
  if (!top || !keys || keys->presses().empty() || panels->isBlocking()) return;
  // The moves are copied out before Enter is consumed, so the loop does not depend on the
  // keyboard's list.
  const std::vector<Move> moves = ReadMoves(*top);
  if (std::find(moves.begin(), moves.end(), Move::Press) != moves.end()) keys->Consume(Key::Enter);
  for (Move move : moves) {
    // The previous move may have pressed a button that opened or closed a panel, so the top panel
    // is looked up again before each move.
    Sync(panels->Top());
    if (!top_ || panels->isBlocking()) return;
    Apply(move, *top_.Get());
  }
}

void FocusNavigator::OnLateFrame() {
  PanelManager* panels = engine_.Find<PanelManager>();
  // Catches panels that changed and buttons that were lost during the frame, so the ring does not
  // wait for the next frame start.
  Sync(panels ? panels->Top() : nullptr);
}

std::vector<FocusNavigator::Move> FocusNavigator::ReadMoves(PanelBase& top) {
  struct Way {
    Key pad, arrow;
    Move move;
  };
  static constexpr Way kWays[] = {{Key::PadUp, Key::Up, Move::Up},
                                  {Key::PadDown, Key::Down, Move::Down},
                                  {Key::PadLeft, Key::Left, Move::Left},
                                  {Key::PadRight, Key::Right, Move::Right}};
  // A panel with its own keys keeps the arrows for itself; pad directions and Tab still move the
  // focus.
  const bool arrows = !top.hasOwnKeys();
  std::vector<Move> moves;
  for (const KeyPress& press : engine_.Get<Keyboard>().presses()) {
    if (press.key == Key::Tab) moves.push_back(press.shift ? Move::Previous : Move::Next);
    // The level fires with Enter while nothing of it is focused.
    if (press.key == Key::Enter && (focused_ || !top.hasOwnKeys())) moves.push_back(Move::Press);
    for (const Way& way : kWays) {
      if (press.key == way.pad || (arrows && press.key == way.arrow)) moves.push_back(way.move);
    }
  }
  return moves;
}

void FocusNavigator::Apply(Move move, PanelBase& top) {
  Button* current = focused_.Get();
  // Without a focus, the first move only shows where it is: even Press focuses a button and does
  // not click it.
  if (!current) {
    Focus(FirstFocus(top));
    return;
  }
  switch (move) {
    case Move::Press:
      current->ShowPress();
      engine_.Get<EventSystem>().Tap(current->gameObject());
      break;
    case Move::Next:
    case Move::Previous: {
      std::vector<Button*> order = Focusable(top);
      auto it = std::find(order.begin(), order.end(), current);
      if (order.empty() || it == order.end()) {
        Focus(FirstFocus(top));
        break;
      }
      const std::size_t n = order.size();
      const std::size_t i = static_cast<std::size_t>(it - order.begin());
      // Wraps at both ends; adding n keeps the unsigned index from going below zero. With three
      // buttons, Previous from 0 gives (0 + 2) % 3 = 2.
      Focus(order[(move == Move::Next ? i + 1 : i + n - 1) % n]);
      break;
    }
    case Move::Up:
      Focus(Toward(top, *current, {0, 1}));
      break;
    case Move::Down:
      Focus(Toward(top, *current, {0, -1}));
      break;
    case Move::Left:
      Focus(Toward(top, *current, {-1, 0}));
      break;
    case Move::Right:
      Focus(Toward(top, *current, {1, 0}));
      break;
  }
}

void FocusNavigator::Sync(PanelBase* top) {
  // A panel opened anew on top of itself is a new visit too.
  if (top != top_.Get() || (top && top->openCount() != topOpens_)) {
    // Must run before top_ and topOpens_ change, since it stores the focus under the panel being
    // left.
    Remember();
    top_ = top;
    topOpens_ = top ? top->openCount() : 0;
    Button* next = nullptr;
    if (top && keysInUse_ && !top->hasOwnKeys()) {
      next = Recall(*top);
      if (!next) next = FirstFocus(*top);
    }
    Focus(next);
    return;
  }
  Button* current = focused_.Get();
  // A destroyed button reads as null through its handle, just like no focus at all; hasFocus_
  // tells the two apart, so only a real loss picks a new button.
  const bool lost = hasFocus_ && (!current || !top || !IsFocusable(*current) ||
                                  !current->gameObject().IsChildOf(top->gameObject()));
  if (!lost) return;
  Focus(top && !top->hasOwnKeys() ? FirstFocus(*top) : nullptr);
}

std::vector<Button*> FocusNavigator::Focusable(PanelBase& panel) const {
  std::vector<Button*> buttons;
  panel.gameObject().GetComponentsInChildren<Button>(buttons);
  std::erase_if(buttons, [this](Button* b) { return !IsFocusable(*b); });
  SortInReadingOrder(buttons);
  return buttons;
}

bool FocusNavigator::IsFocusable(Button& button) const {
  if (button.isBeingDestroyed() || !button.isActiveAndEnabled() || !button.interactable())
    return false;
  GameObject& object = button.gameObject();
  const Vec2 centre = WorldBounds(object).centre();
  // In a scroll view's content a button out of view still counts: focusing it scrolls it in.
  const bool scrolls = ScrollerOf(object) != nullptr;
  Camera* camera = engine_.Find<Camera>();
  if (camera && !scrolls) {
    const Vec2 screen = camera->WorldToScreen(centre);
    const Vec2 size = camera->screenSize();
    if (screen.x < 0 || screen.y < 0 || screen.x > size.x || screen.y > size.y) return false;
  }
  std::vector<Graphic*> pictures;
  object.GetComponentsInChildren<Graphic>(pictures);
  return std::any_of(pictures.begin(), pictures.end(), [&](Graphic* g) {
    // The button's centre must lie on an enabled raycast target of its own or of a child; in a
    // scroll view that hit is not required.
    return g->raycastTarget() && g->isActiveAndEnabled() && (scrolls || g->Raycast(centre));
  });
}

Button* FocusNavigator::FirstFocus(PanelBase& panel) const {
  for (const std::string& name : panel.firstFocus()) {
    GameObject* object = panel.gameObject().Find(name);
    Button* button = object ? object->GetComponent<Button>() : nullptr;
    // Names that are not found, or whose button cannot take focus now, are skipped; reading order
    // decides if none is left.
    if (button && IsFocusable(*button)) return button;
  }
  std::vector<Button*> order = Focusable(panel);
  return order.empty() ? nullptr : order.front();
}

// The nearest button whose centre lies that way, past a quarter of this button's extent (so a
// neighbour in the same row is not "below"), favouring those straight ahead.
Button* FocusNavigator::Toward(PanelBase& panel, Button& from, Vec2 direction) const {
  const Bounds a = WorldBounds(from.gameObject());
  const Vec2 extent = a.max - a.min;
  // For a button 200 wide and 80 high, moving up needs a centre more than 20 higher.
  const float reach = 0.25f * std::abs(direction.x * extent.x + direction.y * extent.y);
  // With no candidate that way the current button is returned, so the focus stays put.
  Button* best = &from;
  float bestScore = std::numeric_limits<float>::max();
  for (Button* b : Focusable(panel)) {
    if (b == &from) continue;
    const Vec2 d = WorldBounds(b->gameObject()).centre() - a.centre();
    const float along = d.x * direction.x + d.y * direction.y;
    const float across = std::abs(d.x * direction.y - d.y * direction.x);
    if (along <= reach) continue;
    // Sideways distance counts double: a button 60 ahead and 100 aside scores 260 and loses to one
    // 200 straight ahead.
    const float score = along + 2 * across;
    if (score < bestScore) {
      bestScore = score;
      best = b;
    }
  }
  return best;
}

void FocusNavigator::Remember() {
  PanelBase* panel = top_.Get();
  // Drops entries of destroyed panels and the old entry of this one, so a panel has at most one.
  std::erase_if(memory_, [panel](const Memory& m) { return !m.panel || m.panel.Get() == panel; });
  if (panel) memory_.push_back({panel, topOpens_, focused_});
}

Button* FocusNavigator::Recall(PanelBase& panel) const {
  for (const Memory& m : memory_) {
    // An entry from an earlier opening does not match the count, so a reopened panel starts at its
    // first focus.
    if (m.panel.Get() != &panel || m.openCount != panel.openCount()) continue;
    Button* button = m.button.Get();
    return button && IsFocusable(*button) ? button : nullptr;
  }
  return nullptr;
}

void FocusNavigator::Focus(Button* button) {
  focused_ = button;
  hasFocus_ = button != nullptr;
  PanelBase* panel = top_.Get();
  FocusRing* ring = ring_.Get();
  if (!button || !panel) {
    if (ring) ring->SetTarget(nullptr);
    return;
  }
  // The ring sits beside the panel, not in it, so as last sibling it comes after the whole panel
  // in hierarchy order.
  GameObject* holder = panel->gameObject().parent();
  if (!holder) holder = &panel->gameObject();
  // Made on first need, and again if the old ring was destroyed. It is no raycast target, so it
  // cannot take presses meant for the button beneath.
  if (!ring) {
    GameObject& object = engine_.scene().CreateObject("FocusRing", holder);
    Image& image = object.AddComponent<Image>();
    image.SetRaycastTarget(false);
    image.SetType(Image::Type::Sliced);
    if (ringSprite_.empty())
      image.SetEnabled(false);
    else
      image.SetSprite(ringSprite_);
    ring = &object.AddComponent<FocusRing>();
    ring_ = ring;
  }
  ScrollIntoView(button->gameObject());
  GameObject& object = ring->gameObject();
  if (object.parent() != holder) object.SetParent(holder);
  object.SetAsLastSibling();
  ring->SetTarget(button);
}

void FocusNavigator::PutAway() {
  keysInUse_ = false;
  // Without this, going back to an earlier panel by key could restore a focus from before the
  // pointer was used.
  memory_.clear();
  Focus(nullptr);
}

Button* FocusNavigator::focused() const {
  return focused_.Get();
}

GameObject* FocusNavigator::ringObject() const {
  FocusRing* ring = ring_.Get();
  return ring ? &ring->gameObject() : nullptr;
}

}  // namespace engine
