/*
 * Stretches its object over the parent's rect and uses the object's active state as the switch.
 */
#include "engine/ui/input_blocker.h"

#include "engine/core/game_object.h"

namespace engine {

void InputBlocker::Awake() {
  RectTransform& t = transform();
  t.SetAnchors({0, 0}, {1, 1});
  t.SetSizeDelta({0, 0});
  t.SetAnchoredPosition({0, 0});
}

void InputBlocker::SetBlock(bool on) {
  gameObject().SetActive(on);
}

bool InputBlocker::isBlocking() const {
  // An inactive ancestor makes this false even after SetBlock(true).
  return gameObject().activeInHierarchy();
}

}  // namespace engine
