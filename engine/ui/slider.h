#pragma once

#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/pointer_handler.h"

namespace engine {

class GameObject;

// A bar with a value from 0 to 1, left to right. The fill rect's right anchor follows the
// value (its left anchor stays at 0); the optional handle's anchors sit at the value.
// Interactable sliders follow the pointer while pressed or dragged.
class Slider : public Component, public PointerHandler {
 public:
  float value() const { return value_; }
  // Clamped to 0..1; calls the change callback when the value changes.
  void SetValue(float v);
  // Sets the value without the callback.
  void SetValueWithoutNotify(float v);

  GameObject* fillRect() const { return fill_.Get(); }
  void SetFillRect(GameObject* fill);
  GameObject* handleRect() const { return handle_.Get(); }
  void SetHandleRect(GameObject* handle);
  // Paths below this object ("Fill Area/Fill"), looked up when it wakes (layouts).
  void SetFillRectPath(std::string path) { fillPath_ = std::move(path); }
  void SetHandleRectPath(std::string path) { handlePath_ = std::move(path); }
  bool interactable() const { return interactable_; }
  void SetInteractable(bool on) { interactable_ = on; }
  void SetOnValueChanged(std::function<void(float)> fn) { onChanged_ = std::move(fn); }

  void Awake() override;
  bool HandlesPress() const override { return interactable_; }
  bool HandlesDrag() const override { return interactable_; }
  void OnPointerDown(const PointerEventData& e) override { Follow(e); }
  void OnDrag(const PointerEventData& e) override { Follow(e); }

 private:
  void Apply();
  void Follow(const PointerEventData& e);

  float value_ = 0;
  Handle<GameObject> fill_;
  Handle<GameObject> handle_;
  bool interactable_ = true;
  std::function<void(float)> onChanged_;
  std::string fillPath_;
  std::string handlePath_;
};

}  // namespace engine
