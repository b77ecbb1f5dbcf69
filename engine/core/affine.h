#pragma once

#include <cmath>

#include "engine/core/vec2.h"

namespace engine {

// A 2D affine transform: [a c tx; b d ty]. Maps local points into the parent's space.
struct Affine {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  // The same numbers: a mesh placed with one matrix stands for the other.
  constexpr bool operator==(const Affine&) const = default;

  // Translation, then rotation (degrees, counter-clockwise), then scale, as transforms compose.
  static Affine FromTRS(Vec2 t, float degrees, Vec2 s) {
    float r = degrees * 3.14159265358979f / 180.0f;
    // Most transforms are upright: their cosine and sine are 1 and r itself (the sign of a
    // zero kept), with no call for them.
    float cs = 1, sn = r;
    if (r != 0) {
      cs = std::cos(r);
      sn = std::sin(r);
    }
    return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
  }
  Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  Affine operator*(const Affine& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  // The inverse; the identity when this transform is singular.
  Affine Inverse() const;
};

}  // namespace engine
