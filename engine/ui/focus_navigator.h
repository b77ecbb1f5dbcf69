#pragma once

#include <string>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/core/handle.h"
#include "engine/core/vec2.h"

namespace engine {

class Button;
class Engine;
class FocusRing;
class GameObject;
class PanelBase;

// The keyboard and gamepad focus: the button of the top panel that Enter presses, shown by a
// ring around it. Keys (the Keyboard's; the Gamepad turns its own into them):
//   Tab, Shift+Tab  the next, the previous button in reading order (rows from the top, each
//                   from the left), round the end
//   the Pad keys    the nearest button that way (the D-pad); the arrows too, on panels without
//                   keys of their own
//   Enter           presses the focused button through the tap path (EventSystem::Tap) and is
//                   taken from the frame's keys, so the panel below does not see it too
// With nothing focused, the first of these keys brings the focus to the panel's first focus
// (PanelBase::firstFocus) and does nothing else; on a panel with keys of its own (the level,
// which fires with Enter) only Tab and the Pad keys do, and Enter with nothing focused is left
// to the panel.
//
// The focus belongs to the top panel and shows only while the keys are in use: from the first
// of these keys until a touch or a click, which puts the focus and its ring away. While they
// are in use, a panel coming on top gets its first focus (none when it has keys of its own);
// a panel that comes back on top from under another gets its last focus back when it has not
// been opened anew since and that button is still there (one with keys of its own gets none,
// so Enter fires again). A focused button that goes (hidden, not interactable, scrolled or
// moved off the screen) gives the focus to the panel's first focus the same way.
//
// Focusable: a Button below the top panel, active, enabled and interactable, with a raycast
// target picture on it or below it that a tap at the button's centre would hit inside its
// masks, its centre on the screen. In a ScrollView's content a button out of view counts too:
// focusing it scrolls the view until it shows. While the panel manager's input blocker is on, keys
// do nothing here. With nothing focused nothing is drawn: the ring's object exists only once a
// button was focused, and it hides with the focus.
class FocusNavigator : public EngineSystem {
 public:
  explicit FocusNavigator(Engine& engine) : engine_(engine) {}

  // After the panel manager (Back may change the top panel), before the components' Update.
  int order() const override { return 10; }
  void OnFrameStart() override;
  // A panel opened or closed during the frame takes the focus before the frame is drawn.
  void OnLateFrame() override;

  // The ring's picture: a nine-sliced sprite by name, stretched around the button with
  // FocusRing::kGap to spare. None set: the focus works and is not drawn.
  void SetRingSprite(std::string name) { ringSprite_ = std::move(name); }

  Button* focused() const;
  bool keysInUse() const { return keysInUse_; }
  // The focusable buttons of `panel`, in reading order.
  std::vector<Button*> Focusable(PanelBase& panel) const;
  // The ring's object, once made (tests look at it).
  GameObject* ringObject() const;

 private:
  struct Memory {
    Handle<PanelBase> panel;
    int openCount = 0;
    Handle<Button> button;
  };
  enum class Move { Next, Previous, Up, Down, Left, Right, Press };

  // The keys of this frame, as moves, in order.
  std::vector<Move> ReadMoves(PanelBase& top);
  void Apply(Move move, PanelBase& top);
  // Follows the top panel and the focused button's fate.
  void Sync(PanelBase* top);
  Button* FirstFocus(PanelBase& panel) const;
  Button* Toward(PanelBase& panel, Button& from, Vec2 direction) const;
  bool IsFocusable(Button& button) const;
  void Remember();
  Button* Recall(PanelBase& panel) const;
  void Focus(Button* button);
  void PutAway();

  Engine& engine_;
  std::string ringSprite_;
  bool keysInUse_ = false;
  bool hasFocus_ = false;  // a button was focused (its handle may since read null)
  Handle<PanelBase> top_;
  int topOpens_ = 0;  // the top panel's open count when it came on top
  Handle<Button> focused_;
  Handle<FocusRing> ring_;
  std::vector<Memory> memory_;
};

}  // namespace engine
