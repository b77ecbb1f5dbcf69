#pragma once

#include "engine/core/vec2.h"

namespace engine {

class GameObject;

// One pointer event as the event system delivers it.
struct PointerEventData {
  Vec2 screenPosition;  // pixels, origin top left
  Vec2 worldPosition;   // through the main camera
  Vec2 pressWorldPosition;
  Vec2 worldDelta;                    // movement since the last event (drags)
  GameObject* pressTarget = nullptr;  // the object that took the press
};

// Mixed into components that react to the pointer. The event system sends each event to the
// first object, from the hit raycast target up through its parents, with a component that
// handles it (claims it by overriding Handles*).
//
// Down/up/click: a press goes to the handler under the pointer; its release and, when the
// release happens over the same object, the click go to that same handler. Drags go to the
// first handler that wants drags above the pressed target, once the pointer has moved a few
// pixels; a drag cancels the click.
class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual bool HandlesPress() const { return false; }
  virtual bool HandlesDrag() const { return false; }
  virtual void OnPointerDown(const PointerEventData&) {}
  virtual void OnPointerUp(const PointerEventData&) {}
  virtual void OnPointerClick(const PointerEventData&) {}
  virtual void OnBeginDrag(const PointerEventData&) {}
  virtual void OnDrag(const PointerEventData&) {}
  virtual void OnEndDrag(const PointerEventData&) {}
};

}  // namespace engine
