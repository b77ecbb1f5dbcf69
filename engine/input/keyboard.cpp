/*
 * Double-buffers key presses: those queued since the last frame start replace the old ones,
 * consumed or not.
 */
#include "engine/input/keyboard.h"

#include <vector>

namespace engine {

void Keyboard::OnFrameStart() {
  // The old presses land in queued_, where they are cleared.
  presses_.swap(queued_);
  queued_.clear();
}

const KeyPress* Keyboard::Pressed(Key key) const {
  for (const KeyPress& press : presses_) {
    if (press.key == key) return &press;
  }
  return nullptr;
}

void Keyboard::Consume(Key key) {
  std::erase_if(presses_, [key](const KeyPress& press) { return press.key == key; });
}

}  // namespace engine
