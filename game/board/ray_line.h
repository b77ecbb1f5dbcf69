#pragma once

#include <array>
#include <functional>

#include "engine/core/component.h"
#include "engine/core/vec2.h"
#include "engine/tween/sequence.h"

namespace engine {
class GameObject;
class LineRenderer;
}  // namespace engine

namespace game {

class BoardHost;

// The bright line a beam item lays across the board, along its row from wall to wall or down
// its column from the top to the floor, and its short flash: the line widens and brightens,
// then fades. Lives on the layout "efx_ui_buffray" with a line renderer in world space and
// the two end markers "top" and "bottom". The walls and the floor are the level screen's
// objects LeftLand, RightLand, TopLand and BottomLand, found by name.
class RayLine : public engine::Component {
 public:
  static constexpr float kFlashSeconds = 0.1f;  // each half of a flash
  static constexpr float kStartWidth = 0.02f;
  static constexpr float kFullWidth = 0.5f;

  engine::LineRenderer* lineRenderer = nullptr;
  engine::GameObject* top = nullptr;
  engine::GameObject* bottom = nullptr;
  BoardHost* panelGame = nullptr;
  float UVTime = 0;
  float initialBeamOffset = 0;
  std::array<float, 4> Length{};
  engine::Sequence tweener;  // the width of the latest flash
  float animateUVTime = 0;

  // Finds the line and the markers; false when the object lacks one.
  bool Bind();
  void Awake() override { Bind(); }

  // Lays the beam through world position `postion`: a row beam, or a column beam when
  // `isVer`. Nothing shows until the first flash.
  void CreatRayLineWidth(engine::Vec2 postion, bool isVer);
  // One flash of 0.2 s; `action` (if any) runs when it has faded. Flashes overlap freely.
  void DoAnim(std::function<void()> action = {});

  // Flashes started and not yet faded (for the board's own checks).
  int flashesRunning() const { return flashes_; }

 private:
  engine::Vec2 WorldOf(const char* name, engine::Vec2 fallback) const;
  void SetAlpha(float a);
  void SetWidth(float w);

  int flashes_ = 0;
};

}  // namespace game
