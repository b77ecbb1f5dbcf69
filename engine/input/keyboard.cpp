#include "engine/input/keyboard.h"

namespace engine {

void Keyboard::OnFrameStart() {
  presses_.swap(queued_);
  queued_.clear();
}

const KeyPress* Keyboard::Pressed(Key key) const {
  for (const KeyPress& press : presses_) {
    if (press.key == key) return &press;
  }
  return nullptr;
}

}  // namespace engine
