#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace engine {

// Pixels in memory, row after row, four bytes (R, G, B, A) a pixel.
struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;

  RgbaImage() = default;
  RgbaImage(int w, int h, std::uint32_t fill = 0);
  bool empty() const { return width <= 0 || height <= 0; }
  std::uint8_t* At(int x, int y) {
    return rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
  }
  const std::uint8_t* At(int x, int y) const {
    return rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
  }
  // The image `factor` times smaller on each side, each pixel the mean of its block (a
  // factor below 2 returns a copy).
  RgbaImage Shrunk(int factor) const;
  // Draws `top` with its top-left corner at (x, y), blended by its alpha, clipped to this image.
  void Blend(const RgbaImage& top, int x, int y);
  // Draws `top` at (x, y) with every pixel taken as `rgb` at the pixel's alpha (glyphs).
  void BlendTinted(const RgbaImage& top, int x, int y, std::uint32_t rgb);
  // Writes the image as a PNG; false (with a log line) when the file cannot be written.
  bool SavePng(const std::filesystem::path& path) const;
};

}  // namespace engine
