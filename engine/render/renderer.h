#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/engine_system.h"
#include "engine/core/rect_transform.h"
#include "engine/core/vec2.h"
#include "engine/render/draw_list.h"
#include "engine/render/texture.h"

namespace engine {

class Engine;

// The game's shape: the largest 9:16 strip of a wider output, the whole of a narrower one.
// Returns the viewport in output pixels (x, y from the top left).
Rect FitViewport(Vec2 outputPixels);

// Draws the scene each frame and makes the textures everything else draws with.
//
// Installed as the engine's `Renderer` system at start-up (engine.Install<Renderer>(...)), so
// other systems find it with engine.Find<Renderer>() and use it as their TextureFactory.
// In OnFrameEnd it walks the scene tree in hierarchy order (see BuildDrawList), then draws the
// draw list sorted by sorting order. World units map to pixels through the engine's Camera,
// whose screen size the renderer keeps equal to its viewport.
class Renderer : public EngineSystem, public TextureFactory {
 public:
  explicit Renderer(Engine& engine) : engine_(engine) {}

  // Late: after every other system's frame end.
  int order() const override { return 1000; }
  void OnFrameEnd() override;

  // Builds and draws one frame now (screenshots, benchmarks). Does not advance time.
  void RenderFrame();
  // The draw list of the last frame.
  const DrawList& drawList() const { return list_; }

  // Whole output in pixels, and the part the game draws in.
  Vec2 outputSize() const { return outputSize_; }
  Rect viewport() const { return viewport_; }
  // Output pixel (window mouse position) → camera screen pixel (viewport-relative).
  Vec2 OutputToScreen(Vec2 output) const {
    return {output.x - viewport_.x, output.y - viewport_.y};
  }
  // Colour the viewport is cleared to each frame (the bars outside it stay black).
  void SetClearColor(Color c) { clearColor_ = c; }
  Color clearColor() const { return clearColor_; }
  // Frames are built and drawn only while drawing is on (headless runs turn it off).
  void SetDrawing(bool on) { drawing_ = on; }
  bool isDrawing() const { return drawing_; }

  // Writes the last drawn frame as a PNG. False (and a log line) when there is nothing to
  // save or the file cannot be written.
  virtual bool SaveScreenshot(const std::filesystem::path& /*path*/) { return false; }
  // The last drawn frame as RGBA8 rows top to bottom; false when this backend keeps none.
  virtual bool ReadPixels(std::vector<std::uint8_t>& /*rgba*/, int& /*width*/, int& /*height*/) {
    return false;
  }

 protected:
  Engine& engine() const { return engine_; }
  // Sets the output size, fits the viewport and the camera to it.
  void SetOutputSize(Vec2 pixels);
  // Draws the sorted commands; the backend's part of a frame.
  virtual void Present(const std::vector<const DrawCommand*>& commands) = 0;

 private:
  Engine& engine_;
  DrawList list_;
  std::vector<const DrawCommand*> sorted_;  // the list in draw order, kept for its buffer
  Vec2 outputSize_{1080, 1920};
  Rect viewport_{0, 0, 1080, 1920};
  Color clearColor_{0.055f, 0.086f, 0.188f, 1};  // field background #0E1630
  bool drawing_ = true;
};

}  // namespace engine
