/*
 * Builds the scene's draw list, sorts it and hands it to the backend's Present, within a viewport
 * whose size the camera follows.
 */
#include "engine/render/renderer.h"

#include <cmath>

#include "engine/core/camera.h"
#include "engine/core/engine.h"
#include "engine/render/render_walk.h"

namespace engine {

Rect FitViewport(Vec2 output) {
  constexpr float kAspect = 9.0f / 16.0f;
  if (output.x <= 0 || output.y <= 0) return {0, 0, 0, 0};
  if (output.x / output.y <= kAspect) return {0, 0, output.x, output.y};
  // Rounding and flooring keep the strip on whole pixels: 1920 by 1080 gives 607.5, so 608 wide at
  // x 656.
  float width = std::round(output.y * kAspect);
  return {std::floor((output.x - width) * 0.5f), 0, width, output.y};
}

void Renderer::SetOutputSize(Vec2 pixels) {
  outputSize_ = pixels;
  viewport_ = FitViewport(pixels);
  engine_.Get<Camera>().SetScreenSize(viewport_.size());
}

void Renderer::OnFrameEnd() {
  if (drawing_) RenderFrame();
}

void Renderer::RenderFrame() {
  BuildDrawList(engine_.scene(), list_);
  list_.Sorted(sorted_);
  Present(sorted_);
}

}  // namespace engine
