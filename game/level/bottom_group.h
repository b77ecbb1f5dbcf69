#pragma once

#include "engine/core/component.h"

namespace engine {
class GameObject;
}

namespace game {

// The bottom bar: the prop buttons while the game waits for a shot, the recall button during
// a volley. Widgets, found by name: ButtonGroup (the prop buttons and their prices) and
// ShootGroup (the recall button). Their actions are attached by the level screen.
class BottomGroup : public engine::Component {
 public:
  // Waiting for a shot: props shown, recall hidden.
  void UIStatusWait();
  // A volley in flight: props hidden, recall shown.
  void UIStatusShoot();

  engine::GameObject* buttonGroup() const { return ButtonGroup; }
  engine::GameObject* shootGroup() const { return ShootGroup; }

  void Awake() override;

 private:
  void FindWidgets();
  void Show(bool props);

  engine::GameObject* ButtonGroup = nullptr;
  engine::GameObject* ShootGroup = nullptr;
  bool widgetsFound_ = false;
};

}  // namespace game
