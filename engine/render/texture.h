#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/rect_transform.h"
#include "engine/core/vec2.h"

namespace engine {

// A texture owned by the renderer. id 0 is the built-in 1 × 1 white texture.
struct TextureRef {
  std::uint32_t id = 0;
  int width = 1;
  int height = 1;
  constexpr bool operator==(const TextureRef&) const = default;
};

// A picture: a region of a texture, its size in pixels and an optional nine-slice border
// (left, bottom, right, top in pixels) for panels and buttons that stretch.
struct Sprite {
  std::string name;
  TextureRef texture;
  Rect uv{0, 0, 1, 1};  // in 0..1 texture coordinates, y down from the top
  Vec2 size{1, 1};      // pixels
  float border[4] = {0, 0, 0, 0};
  bool hasBorder() const { return border[0] + border[1] + border[2] + border[3] > 0; }
};

// Makes textures from RGBA8 pixels (premultiplied: no; straight alpha, rows top to bottom).
class TextureFactory {
 public:
  virtual ~TextureFactory() = default;
  virtual TextureRef CreateTexture(int width, int height,
                                   const std::vector<std::uint8_t>& rgba) = 0;
  virtual void DestroyTexture(TextureRef texture) = 0;
};

}  // namespace engine
