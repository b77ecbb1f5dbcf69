#pragma once

#include <cstdint>
#include <unordered_map>

#include "engine/render/renderer.h"

namespace engine {

// A renderer that draws nothing: textures are bookkept (ids and sizes) but hold no pixels.
// Drawing is off by default, so a headless run spends no time building frames; turn it on
// with SetDrawing(true) to inspect the draw list.
class HeadlessRenderer : public Renderer {
 public:
  explicit HeadlessRenderer(Engine& engine, Vec2 screen = {1080, 1920});

  TextureRef CreateTexture(int width, int height, const std::vector<std::uint8_t>& rgba) override;
  void DestroyTexture(TextureRef texture) override;
  std::size_t textureCount() const { return live_.size(); }

 protected:
  void Present(const std::vector<const DrawCommand*>&) override {}

 private:
  std::unordered_map<std::uint32_t, TextureRef> live_;
  std::uint32_t nextId_ = 1;
};

}  // namespace engine
