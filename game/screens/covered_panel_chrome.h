#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace game {

// A pop-up over another panel shows over that panel dimmed by its veil, with one close button
// and nothing of the lower panel cut by its own: while a panel is not the top one, its close
// button, its title bar, every part of its body that the top panel's edge runs through and
// every grid of cells it runs through are put away, and they come back when it is on top
// again.
class CoveredPanelChrome : public engine::Component {
 public:
  // Puts the one watcher into the engine's scene (again: nothing happens).
  static void Watch(engine::Engine& engine);

  void Awake() override;
  void OnDestroy() override;
  // Shows the chrome of the top panel and hides that of every panel under it.
  void Refresh();

 private:
  std::vector<engine::Handle<engine::GameObject>> hidden_;
};

}  // namespace game
