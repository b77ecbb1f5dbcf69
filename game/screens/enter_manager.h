#pragma once

#include "engine/core/component.h"
#include "engine/core/vec2.h"

namespace game {

// The entry of the start scene: when it is created it brings up the resource loader, fits the
// root canvas to the screen and opens the loading screen.
class EnterManager : public engine::Component {
 public:
  static constexpr engine::Vec2 kReferenceResolution{1080, 1920};
  // Screens at least twice as tall as wide match the width; others match the height.
  static constexpr float kTallScreenRatio = 2.0f;

  void Awake() override { TotalInit(); }

  void TotalInit();
  void InitSDK();
  void InitGUI();
  // The canvas match factor for a screen of `pixels`: 0 (width) or 1 (height).
  static float MatchFor(engine::Vec2 pixels);
};

}  // namespace game
