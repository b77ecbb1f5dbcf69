/*
 * Turns pointer events and key presses into a shrink animation and runs the click listeners. The
 * press methods only set flags or the press amount; Update moves the scale until the button is at
 * rest, and OnDisable restores the scale at once.
 */
#include "engine/ui/button.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace engine {

int Button::AddListener(std::function<void()> fn) {
  listeners_.push_back({nextId_, std::move(fn)});
  return nextId_++;
}

void Button::RemoveListener(int id) {
  std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

void Button::Click() {
  if (!interactable_ || !isActiveAndEnabled()) return;
  // A listener may close the panel or change the listeners: run over a copy.
  auto copy = listeners_;
  for (auto& l : copy) {
    if (l.fn) l.fn();
  }
}

void Button::OnPointerDown(const PointerEventData&) {
  if (!interactable_) return;
  // Taken only at rest: a new press while the button is still growing back would store a shrunken
  // scale, and the button would end smaller each time.
  if (!animating_) restScale_ = transform().localScale();
  pressed_ = true;
  animating_ = true;
}

void Button::ShowPress() {
  if (!interactable_) return;
  if (!animating_) restScale_ = transform().localScale();
  animating_ = true;
  pressAmount_ = 1;
}

void Button::OnPointerUp(const PointerEventData&) {
  pressed_ = false;
}

void Button::Update() {
  if (!animating_) return;
  float step = engine().time().unscaledDeltaTime() / kPressSeconds;
  // With a frame of 0.016 s the step is 0.2, so the first frame gives a scale factor of 0.99.
  pressAmount_ = std::clamp(pressAmount_ + (pressed_ ? step : -step), 0.0f, 1.0f);
  float k = 1 - (1 - kPressedScale) * pressAmount_;
  transform().SetLocalScale(restScale_ * k);
  if (!pressed_ && pressAmount_ <= 0) animating_ = false;
}

void Button::OnDisable() {
  if (animating_) transform().SetLocalScale(restScale_);
  animating_ = pressed_ = false;
  pressAmount_ = 0;
}

}  // namespace engine
