#include "engine/core/affine.h"

#include <cmath>

namespace engine {

Affine Affine::FromTRS(Vec2 t, float degrees, Vec2 s) {
  float r = degrees * 3.14159265358979f / 180.0f;
  // Most transforms are upright: their cosine and sine are 1 and r itself (the sign of a zero
  // kept), with no call for them.
  float cs = 1, sn = r;
  if (r != 0) {
    cs = std::cos(r);
    sn = std::sin(r);
  }
  return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
}

Affine Affine::operator*(const Affine& o) const {
  return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
          b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

Affine Affine::Inverse() const {
  float det = a * d - b * c;
  if (std::fabs(det) < 1e-12f) return {};
  float inv = 1.0f / det;
  Affine r{d * inv, -b * inv, -c * inv, a * inv, 0, 0};
  r.tx = -(r.a * tx + r.c * ty);
  r.ty = -(r.b * tx + r.d * ty);
  return r;
}

}  // namespace engine
