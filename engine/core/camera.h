#pragma once

#include "engine/core/engine_system.h"
#include "engine/core/vec2.h"

namespace engine {

class Engine;

// The main camera: orthographic, centred on the world origin, showing `orthoHeight` world
// units from the bottom of the screen to the top. Screen pixels have their origin at the top
// left with y down; world units have y up.
class Camera : public EngineSystem {
 public:
  static constexpr float kDefaultOrthoHeight = 10.0f;

  Camera() = default;
  explicit Camera(Engine&) {}

  Vec2 screenSize() const { return screenSize_; }
  void SetScreenSize(Vec2 pixels) { screenSize_ = pixels; }
  float orthoHeight() const { return orthoHeight_; }
  void SetOrthoHeight(float h) { orthoHeight_ = h > 0 ? h : kDefaultOrthoHeight; }
  // Pixels per world unit.
  float pixelsPerUnit() const { return screenSize_.y / orthoHeight_; }
  // World units visible across the screen.
  float orthoWidth() const { return screenSize_.x / pixelsPerUnit(); }

  Vec2 ScreenToWorld(Vec2 screen) const {
    float ppu = pixelsPerUnit();
    return {(screen.x - screenSize_.x * 0.5f) / ppu, (screenSize_.y * 0.5f - screen.y) / ppu};
  }
  Vec2 WorldToScreen(Vec2 world) const {
    float ppu = pixelsPerUnit();
    return {world.x * ppu + screenSize_.x * 0.5f, screenSize_.y * 0.5f - world.y * ppu};
  }

 private:
  Vec2 screenSize_{1080, 1920};
  float orthoHeight_ = kDefaultOrthoHeight;
};

}  // namespace engine
