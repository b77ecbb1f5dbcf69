#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/art/sprite_description.h"

namespace engine {

// Straight-alpha RGBA8 pixels, rows top to bottom.
struct PixelImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

// Paints sprite descriptions with cairo, and reads PNG files.
class SpritePainter {
 public:
  // Paints every layer of `sprite` in order. A layer whose icon path does not parse is skipped
  // and its error appended to `errors` (file, sprite and layer named).
  static PixelImage Paint(const SpriteDescription& sprite, const Palette& palette,
                          std::vector<std::string>& errors);
  // Reads a PNG into straight RGBA; an empty image (width 0) when it cannot be read.
  static PixelImage ReadPng(const std::filesystem::path& file);
};

}  // namespace engine
