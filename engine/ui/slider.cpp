/*
 * Keeps a value in 0..1 and shows it by moving the anchors of a fill and a handle. Pointer events
 * go through Follow to SetValue, and each path that changes the value or a target ends in Apply.
 */
#include "engine/ui/slider.h"

#include <algorithm>

#include "engine/core/game_object.h"

namespace engine {

void Slider::SetValue(float v) {
  float before = value_;
  SetValueWithoutNotify(v);
  // Compared after clamping, so SetValue(1.5) on a full slider stays silent.
  if (value_ != before && onChanged_) onChanged_(value_);
}

void Slider::SetValueWithoutNotify(float v) {
  value_ = std::clamp(v, 0.0f, 1.0f);
  Apply();
}

void Slider::SetFillRect(GameObject* fill) {
  fill_ = fill;
  Apply();
}

void Slider::SetHandleRect(GameObject* handle) {
  handle_ = handle;
  Apply();
}

void Slider::Awake() {
  if (!fillPath_.empty() && !fill_) fill_ = gameObject().Find(fillPath_);
  if (!handlePath_.empty() && !handle_) handle_ = gameObject().Find(handlePath_);
  Apply();
}

void Slider::Apply() {
  if (GameObject* f = fill_.Get()) {
    RectTransform& t = f->transform();
    t.SetAnchors({0, t.anchorMin().y}, {value_, t.anchorMax().y});
  }
  if (GameObject* h = handle_.Get()) {
    RectTransform& t = h->transform();
    t.SetAnchors({value_, t.anchorMin().y}, {value_, t.anchorMax().y});
  }
}

void Slider::Follow(const PointerEventData& e) {
  if (!interactable_) return;
  Rect r = transform().rect();
  if (r.width <= 0) return;
  Vec2 local = transform().InverseTransformPoint(e.worldPosition);
  // With r.x = -100 and a width of 200, a local x of 50 gives 0.75.
  SetValue((local.x - r.x) / r.width);
}

}  // namespace engine
