/*
 * Works on images in memory, four bytes a texel with alpha last: fills, shrinks, blends and saves
 * them as PNG. Shrunk returns a new image, while both blends change this one in place and share
 * Mix for colour. The blends clip to the overlap, so an offset may hang over any edge.
 */
#include "engine/render/rgba_image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>

#include "engine/core/log.h"

namespace engine {

namespace {

// Weighted mean in integers, rounded to nearest by the 127: alpha 0 gives `under` and 255 gives
// `over` exactly; 100 under 200 at alpha 128 gives 150.
std::uint8_t Mix(std::uint8_t under, std::uint8_t over, unsigned alpha) {
  return static_cast<std::uint8_t>((over * alpha + under * (255 - alpha) + 127) / 255);
}

}  // namespace

RgbaImage::RgbaImage(int w, int h, std::uint32_t fill)
    : width(std::max(0, w)), height(std::max(0, h)) {
  rgba.resize(static_cast<std::size_t>(width) * height * 4);
  if (fill == 0) return;  // resize cleared it
  // The texel's four bytes in memory order, then copied a texel at a time (the compiler makes
  // vector stores of it; byte by byte it did not, and a brick's new number is a new image).
  const std::uint8_t bytes[4] = {
      static_cast<std::uint8_t>(fill >> 24), static_cast<std::uint8_t>(fill >> 16),
      static_cast<std::uint8_t>(fill >> 8), static_cast<std::uint8_t>(fill)};
  // Copying through memcpy keeps the byte order the same on little- and big-endian machines.
  std::uint32_t texel;
  std::memcpy(&texel, bytes, 4);
  std::uint8_t* to = rgba.data();
  for (std::size_t i = 0; i < rgba.size(); i += 4) std::memcpy(to + i, &texel, 4);
}

// Averages factor by factor blocks; leftover columns and rows are dropped, so width 10 at factor 4
// gives 2 and ignores the last two columns.
RgbaImage RgbaImage::Shrunk(int factor) const {
  if (factor < 2) return *this;
  RgbaImage out(width / factor, height / factor);
  const unsigned n = static_cast<unsigned>(factor * factor);
  for (int y = 0; y < out.height; ++y) {
    for (int x = 0; x < out.width; ++x) {
      unsigned sum[4] = {0, 0, 0, 0};
      for (int dy = 0; dy < factor; ++dy) {
        for (int dx = 0; dx < factor; ++dx) {
          const std::uint8_t* p = At(x * factor + dx, y * factor + dy);
          for (int c = 0; c < 4; ++c) sum[c] += p[c];
        }
      }
      std::uint8_t* q = out.At(x, y);
      for (int c = 0; c < 4; ++c) q[c] = static_cast<std::uint8_t>((sum[c] + n / 2) / n);
    }
  }
  return out;
}

void RgbaImage::Blend(const RgbaImage& top, int x, int y) {
  // A negative offset skips the part of `top` outside: y = -3 starts at its row 3, which lands on
  // row 0.
  for (int ty = std::max(0, -y); ty < top.height && y + ty < height; ++ty) {
    for (int tx = std::max(0, -x); tx < top.width && x + tx < width; ++tx) {
      const std::uint8_t* s = top.At(tx, ty);
      std::uint8_t* d = At(x + tx, y + ty);
      for (int c = 0; c < 3; ++c) d[c] = Mix(d[c], s[c], s[3]);
      // The larger alpha wins, so an opaque texel stays opaque under a faint one.
      d[3] = std::max(d[3], s[3]);
    }
  }
}

// Uses `top` as a mask: its alpha alone is read, and the colour comes from `rgb`, red in bits 16
// to 23.
void RgbaImage::BlendTinted(const RgbaImage& top, int x, int y, std::uint32_t rgb) {
  const std::uint8_t tint[3] = {static_cast<std::uint8_t>(rgb >> 16),
                                static_cast<std::uint8_t>(rgb >> 8),
                                static_cast<std::uint8_t>(rgb)};
  for (int ty = std::max(0, -y); ty < top.height && y + ty < height; ++ty) {
    for (int tx = std::max(0, -x); tx < top.width && x + tx < width; ++tx) {
      const std::uint8_t alpha = top.At(tx, ty)[3];
      std::uint8_t* d = At(x + tx, y + ty);
      for (int c = 0; c < 3; ++c) d[c] = Mix(d[c], tint[c], alpha);
      d[3] = std::max(d[3], alpha);
    }
  }
}

bool RgbaImage::SavePng(const std::filesystem::path& path) const {
  if (empty()) {
    Log::Error("RgbaImage: nothing to save to ", path.string());
    return false;
  }
  // The surface borrows the bytes of `rgba`, so freeing it below leaves the image intact.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(
      const_cast<std::uint8_t*>(rgba.data()), width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!s) return false;
  bool ok = IMG_SavePNG(s, path.string().c_str()) == 0;
  if (!ok) Log::Error("RgbaImage: cannot write ", path.string(), ": ", IMG_GetError());
  SDL_FreeSurface(s);
  return ok;
}

}  // namespace engine
