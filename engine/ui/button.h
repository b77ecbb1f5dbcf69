#pragma once

#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/vec2.h"
#include "engine/ui/pointer_handler.h"

namespace engine {

// A pressable element. Needs a raycast target (an Image) on its object or below it.
//
// Pressed, it shrinks to 0.95 of its scale over 0.08 s of real time and grows back when
// released. A click (release over the button it was pressed on, without a drag) calls the
// listeners in the order added, when the button is interactable.
class Button : public Component, public PointerHandler {
 public:
  static constexpr float kPressedScale = 0.95f;
  static constexpr float kPressSeconds = 0.08f;

  bool interactable() const { return interactable_; }
  void SetInteractable(bool on) { interactable_ = on; }

  // Adds a listener; returns an id for RemoveListener.
  int AddListener(std::function<void()> fn);
  void RemoveListener(int id);
  void RemoveAllListeners() { listeners_.clear(); }
  std::size_t listenerCount() const { return listeners_.size(); }
  // Runs the click now, as a tap would (nothing when not interactable or not active).
  void Click();
  // Shows a press without a pointer (a key pressed the button): down at once, back up over
  // kPressSeconds. Nothing when not interactable.
  void ShowPress();

  bool isPressed() const { return pressed_; }

  bool HandlesPress() const override { return true; }
  void OnPointerDown(const PointerEventData&) override;
  void OnPointerUp(const PointerEventData&) override;
  void OnPointerClick(const PointerEventData&) override { Click(); }
  void Update() override;
  void OnDisable() override;

 private:
  struct Listener {
    int id;
    std::function<void()> fn;
  };
  std::vector<Listener> listeners_;
  int nextId_ = 1;
  bool interactable_ = true;
  bool pressed_ = false;
  bool animating_ = false;
  Vec2 restScale_{1, 1};
  float pressAmount_ = 0;  // 0 at rest, 1 fully pressed
};

}  // namespace engine
