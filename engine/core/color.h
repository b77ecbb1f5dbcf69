/*
 * Holds a colour as four floats, which are stored as given; limiting to 0..1 happens when the
 * 8-bit channels are read.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace engine {

// An RGBA colour with channels in 0..1.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;

  // Compares the floats exactly, so colours that round to the same bytes can still differ.
  constexpr bool operator==(const Color&) const = default;
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  // `t` is not clamped: 1.5 goes past `y` by half the distance.
  static constexpr Color Lerp(Color x, Color y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
            x.a + (y.a - x.a) * t};
  }
  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  // Parses "#RRGGBB" or "#RRGGBBAA"; nothing for any other text.
  static std::optional<Color> FromHex(std::string_view hex);
  // 8-bit channels, rounded.
  std::uint8_t R8() const { return Channel8(r); }
  std::uint8_t G8() const { return Channel8(g); }
  std::uint8_t B8() const { return Channel8(b); }
  std::uint8_t A8() const { return Channel8(a); }

 private:
  // Clamps before the cast, as a value outside the byte's range has no defined conversion; 0.5
  // becomes 128.
  static std::uint8_t Channel8(float v) {
    v = v < 0 ? 0 : (v > 1 ? 1 : v);
    return static_cast<std::uint8_t>(v * 255.0f + 0.5f);
  }
};

}  // namespace engine
