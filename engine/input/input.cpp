/*
 * Holds touch and Back events until a frame start, then lets through at most one press or release
 * per frame. OnFrameStart clears the last frame's results and feeds the queue to Apply, which
 * updates the pointer and, unless the UI owns the touch, the gesture.
 */
#include "engine/input/input.h"

#include "engine/core/camera.h"
#include "engine/core/engine.h"

namespace engine {

Input::Input(Engine& engine) : engine_(engine) {}

void Input::InjectTouchDown(Vec2 screenPos) {
  queue_.push_back({Kind::Down, screenPos});
}
void Input::InjectTouchMove(Vec2 screenPos) {
  queue_.push_back({Kind::Move, screenPos});
}
void Input::InjectTouchUp(Vec2 screenPos) {
  queue_.push_back({Kind::Up, screenPos});
}

void Input::InjectBack() {
  ++backsQueued_;
}

void Input::Reset() {
  queue_.clear();
  backsQueued_ = 0;
  backPressed_ = false;
  gesture_.reset();
  // Keeps the position alone. A held touch ends without a TouchUp, and its later release is
  // ignored because isDown is false.
  pointer_ = PointerState{pointer_.position};
  uiOwnsTouch_ = false;
}

void Input::OnFrameStart() {
  gesture_.reset();
  pointer_.pressedThisFrame = false;
  pointer_.releasedThisFrame = false;
  backPressed_ = backsQueued_ > 0;
  if (backPressed_) --backsQueued_;
  // Down, Move, Up queued together take two frames: Down in the first, Move and Up in the second.
  while (!queue_.empty()) {
    Event e = queue_.front();
    queue_.pop_front();
    if (Apply(e)) break;
  }
  // A held finger with no press or release this frame still reports where it is.
  if (!gesture_ && pointer_.isDown && !uiOwnsTouch_)
    SetGesture(GestureType::Other, pointer_.position);
}

bool Input::Apply(const Event& e) {
  switch (e.kind) {
    case Kind::Down:
      if (pointer_.isDown) return false;
      pointer_.position = e.position;
      pointer_.isDown = true;
      pointer_.pressedThisFrame = true;
      // Asked once per touch, so sliding on or off the UI does not change the owner.
      uiOwnsTouch_ = uiHitTest_ && uiHitTest_(e.position);
      if (!uiOwnsTouch_) SetGesture(GestureType::TouchStart, e.position);
      return true;
    case Kind::Move:
      if (pointer_.isDown) pointer_.position = e.position;
      return false;
    case Kind::Up:
      if (!pointer_.isDown) return false;
      pointer_.position = e.position;
      pointer_.isDown = false;
      pointer_.releasedThisFrame = true;
      if (!uiOwnsTouch_) SetGesture(GestureType::TouchUp, e.position);
      // Cleared after the gesture test, so the release of a UI touch stays silent too.
      uiOwnsTouch_ = false;
      return true;
  }
  return false;
}

void Input::SetGesture(GestureType type, Vec2 screen) {
  // The world point is fixed now and does not follow later camera movement.
  gesture_ = Gesture{type, screen, engine_.Get<Camera>().ScreenToWorld(screen)};
}

}  // namespace engine
