/*
 * Inverts a transform, treating a determinant near zero as singular.
 */
#include "engine/core/affine.h"

#include <cmath>

namespace engine {

Affine Affine::Inverse() const {
  float det = a * d - b * c;
  if (std::fabs(det) < 1e-12f) return {};
  float inv = 1.0f / det;
  Affine r{d * inv, -b * inv, -c * inv, a * inv, 0, 0};
  // Uses the already inverted linear part, so it has to follow it.
  r.tx = -(r.a * tx + r.c * ty);
  r.ty = -(r.b * tx + r.d * ty);
  return r;
}

}  // namespace engine
