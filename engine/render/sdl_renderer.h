#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/renderer.h"

namespace engine {

// The SDL backend, drawing with SDL's software renderer (byte-identical output under every
// video driver), either into a window or into an offscreen surface.
//
// Create one, call CreateWindow or CreateOffscreen, then install it as the engine's Renderer.
// Until one of them succeeds it draws nothing and textures hold no pixels.
class SdlRenderer : public Renderer {
 public:
  explicit SdlRenderer(Engine& engine);
  ~SdlRenderer() override;

  // Opens a window of `width` × `height` pixels. False, with a clear log line (and nothing
  // else changed), when there is no display or SDL cannot make the window.
  bool CreateWindow(int width, int height, const std::string& title);
  // Draws into a `width` × `height` RGBA surface; works with SDL_VIDEODRIVER=dummy.
  bool CreateOffscreen(int width, int height);
  bool hasWindow() const;
  // Follows a window resize (the window layer calls it).
  void OnWindowResized(int width, int height);
  // The SDL window id (0 offscreen), for the window layer's event filtering.
  std::uint32_t windowId() const;
  // Fills and tinted copies are written straight into the target surface by our own loops,
  // which give SDL's pixels much more quickly (on by default). Off, SDL draws everything.
  void SetDirectWrites(bool on);
  // How many pre-scaled copies of texture regions are kept now.
  std::size_t scaledCopies() const;
  // With direct writes, the pixels of the frame's leading commands (what did not change:
  // the background, the board, the bricks) are kept between frames, and only the rects where
  // they changed are drawn again, under what moves (on by default). The pixels are the same.
  void SetRetainedLayer(bool on);
  // How many of the last frame's commands the kept layer held.
  std::size_t keptCommands() const;

  TextureRef CreateTexture(int width, int height, const std::vector<std::uint8_t>& rgba) override;
  void DestroyTexture(TextureRef texture) override;
  bool SaveScreenshot(const std::filesystem::path& path) override;
  bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) override;

 protected:
  void Present(const std::vector<const DrawCommand*>& commands) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
