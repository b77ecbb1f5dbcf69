#pragma once

#include "engine/core/vec2.h"

namespace engine {

// A 2D affine transform: [a c tx; b d ty]. Maps local points into the parent's space.
struct Affine {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  // The same numbers: a mesh placed with one matrix stands for the other.
  constexpr bool operator==(const Affine&) const = default;

  // Translation, then rotation (degrees, counter-clockwise), then scale, as transforms compose.
  static Affine FromTRS(Vec2 t, float degrees, Vec2 s);
  Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  Affine operator*(const Affine& o) const;
  // The inverse; the identity when this transform is singular.
  Affine Inverse() const;
};

}  // namespace engine
