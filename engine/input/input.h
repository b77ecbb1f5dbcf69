#pragma once

#include <deque>
#include <functional>
#include <optional>

#include "engine/core/engine_system.h"
#include "engine/core/vec2.h"

namespace engine {

class Engine;

// What a touch did in this frame.
enum class GestureType {
  TouchStart,  // the finger went down this frame
  TouchUp,     // the finger was lifted this frame
  Other,       // held or moving (also what gestureType() answers with no touch at all)
};

// The touch gesture of the frame: its type, the finger's screen position (pixels, origin top
// left, y down) and the matching world point through the main camera.
struct Gesture {
  GestureType type = GestureType::Other;
  Vec2 screenPosition;
  Vec2 worldPoint;
};

// The raw pointer for the UI event system: every touch, including those the UI takes.
struct PointerState {
  Vec2 position;                   // last known position, kept after release
  bool isDown = false;             // held at this frame
  bool pressedThisFrame = false;   // went down this frame
  bool releasedThisFrame = false;  // went up this frame
};

// Touch input, one finger. Touches are injected (tests, the autoplay bot, and the window
// layer, which feeds mouse and touch events through the same calls) and applied at the next
// frame start, in order. A frame applies queued moves up to and including one press or one
// release, so a press and a release queued between two frames give a TouchStart frame and
// then a TouchUp frame; later events wait for the following frames.
//
// A touch that starts where the UI hit test answers true belongs to the UI for its whole life:
// it gives no gesture (currentGesture() is empty from press to release), but the pointer state
// still reports it. A press while already down, and a release or move with no touch, are
// ignored. Main thread only.
class Input : public EngineSystem {
 public:
  explicit Input(Engine& engine);

  // Runs before every other system so the whole frame sees the same input.
  int order() const override { return -1000; }
  void OnFrameStart() override;

  // Queue a touch event at `screenPos` (pixels) for the next frame start.
  void InjectTouchDown(Vec2 screenPos);
  void InjectTouchMove(Vec2 screenPos);
  void InjectTouchUp(Vec2 screenPos);

  // Queue a press of Back (Escape on the desktop, the Android Back key) for the next frame
  // start. Each press is seen by one frame: several queued presses take a frame each.
  void InjectBack();
  // Whether Back was pressed this frame (the panel manager answers it).
  bool backPressed() const { return backPressed_; }

  // The gesture of this frame, or nothing when no touch is involved (or the UI took it).
  std::optional<Gesture> currentGesture() const { return gesture_; }
  // The type of the gesture of this frame; Other when there is none.
  GestureType gestureType() const { return gesture_ ? gesture_->type : GestureType::Other; }
  const PointerState& pointer() const { return pointer_; }

  // Whether a screen point lies on an interactive UI element. Empty: nothing is UI.
  void SetUiHitTest(std::function<bool(Vec2 screen)> hitTest) { uiHitTest_ = std::move(hitTest); }

  // Forgets the current touch and every queued event (focus lost, level torn down).
  void Reset();

 private:
  enum class Kind { Down, Move, Up };
  struct Event {
    Kind kind;
    Vec2 position;
  };

  // Applies one event; true when it ends this frame's batch (a press or a release applied).
  bool Apply(const Event& e);
  void SetGesture(GestureType type, Vec2 screen);

  Engine& engine_;
  std::deque<Event> queue_;
  std::optional<Gesture> gesture_;
  PointerState pointer_;
  bool uiOwnsTouch_ = false;
  int backsQueued_ = 0;
  bool backPressed_ = false;
  std::function<bool(Vec2)> uiHitTest_;
};

}  // namespace engine
