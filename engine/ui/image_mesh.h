#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/rect_transform.h"
#include "engine/render/draw_list.h"
#include "engine/render/texture.h"

namespace engine {

// Triangles of an image in its local space (before the transform to world units).
struct ImageMesh {
  std::vector<DrawVertex> vertices;
  std::vector<std::uint16_t> indices;

  // A quad over `r` showing the `uv` region (y down).
  void AddQuad(const Rect& r, const Rect& uv, Color color);
  // Nine quads: `border` is left, bottom, right, top in local units, `uvBorder` the same as
  // fractions of the sprite region.
  void AddSliced(const Rect& r, const Rect& uv, const float border[4], const float uvBorder[4],
                 Color color);
  // The part of `r` a horizontal (vertical) fill of `amount` from `origin` shows.
  void AddLinearFill(const Rect& r, const Rect& uv, bool vertical, int origin, float amount,
                     Color color);
  // A radial fill: a fan from the centre sweeping `amount` of a turn from the `origin` side.
  void AddRadialFill(const Rect& r, const Rect& uv, int origin, float amount, bool clockwise,
                     Color color);
};

// The largest rect of `aspect` (width / height) centred in `r`.
Rect FitAspect(const Rect& r, float aspect);

}  // namespace engine
