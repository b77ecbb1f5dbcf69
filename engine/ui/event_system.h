#pragma once

#include <vector>

#include "engine/core/engine_system.h"
#include "engine/core/handle.h"
#include "engine/core/vec2.h"
#include "engine/ui/pointer_handler.h"

namespace engine {

class Component;
class Engine;
class GameObject;
class Graphic;

// Sends pointer events to the UI: to the top-most raycast target under the pointer (the one
// drawn last: highest sorting order, then latest in hierarchy order) and up its parents to
// the first handler (see PointerHandler).
//
// It reads engine::Input's pointer each frame start (after Input) and installs Input's UI hit
// test, so a touch that starts on a raycast target gives the game no gesture. Tests may also
// drive it directly with PointerDown/Move/Up. While disabled it sends nothing and takes no
// touches.
class EventSystem : public EngineSystem {
 public:
  explicit EventSystem(Engine& engine);
  ~EventSystem() override;

  int order() const override { return -900; }
  void OnFrameStart() override;
  void OnShutdown() override;

  bool isEnabled() const { return enabled_; }
  void SetEnabled(bool on);

  // The top-most raycast target under a screen point, or null.
  Graphic* Raycast(Vec2 screen) const;
  // True when a press at `screen` would go to the UI.
  bool IsPointerOverUi(Vec2 screen) const { return enabled_ && Raycast(screen) != nullptr; }

  void PointerDown(Vec2 screen);
  void PointerMove(Vec2 screen);
  void PointerUp(Vec2 screen);
  bool isPressed() const { return pressed_; }

  // A tap on `target` without a pointer (a key pressed the focused button): the press, the
  // release and the click go, at once, to the handler a tap on `target`'s own picture reaches
  // (the first press handler from `target` up its parents), at the centre of its rect. A press
  // under way is cancelled first. Nothing while disabled.
  void Tap(GameObject& target);

  // Pixels the pointer must move before a press becomes a drag.
  static constexpr float kDragThreshold = 10;

 private:
  PointerEventData MakeEvent(Vec2 screen) const;
  void Cancel();

  Engine& engine_;
  bool enabled_ = true;
  bool pressed_ = false;
  bool dragging_ = false;
  bool ownsHitTest_ = false;
  Handle<Component> pressHandler_;
  Handle<Component> dragHandler_;
  Handle<GameObject> pressObject_;
  Vec2 pressScreen_;
  Vec2 lastWorld_;
  Vec2 pressWorld_;
};

}  // namespace engine
