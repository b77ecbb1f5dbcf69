/*
 * Hit test of a UI element: its own rect first, then each enabled RectMask up the parents.
 */
#include "engine/ui/graphic.h"

#include "engine/core/game_object.h"
#include "engine/ui/rect_mask.h"

namespace engine {

bool Graphic::Raycast(Vec2 world) const {
  const RectTransform& t = transform();
  if (!t.rect().Contains(t.InverseTransformPoint(world))) return false;
  // Starts at the parent, so a mask on this same object does not count.
  for (GameObject* p = gameObject().parent(); p; p = p->parent()) {
    auto* mask = p->GetComponent<RectMask>();
    if (mask && mask->enabled() && !mask->Contains(world)) return false;
  }
  return true;
}

}  // namespace engine
