/*
 * Plays the queued touches into the input, at most one for each Step call. A touch with
 * framesAfter 2 is followed by two waiting calls, and the third injects the next.
 */
#include "game/review/touch_script.h"

#include "engine/input/input.h"

namespace game {

bool TouchScript::Step(engine::Input& input) {
  if (wait_ > 0) {
    --wait_;
    return true;
  }
  if (touches_.empty()) return false;
  const Touch t = touches_.front();
  touches_.pop_front();
  switch (t.kind) {
    case Kind::Down:
      input.InjectTouchDown(t.screen);
      break;
    case Kind::Move:
      input.InjectTouchMove(t.screen);
      break;
    case Kind::Up:
      input.InjectTouchUp(t.screen);
      break;
  }
  wait_ = t.framesAfter;
  return true;
}

}  // namespace game
