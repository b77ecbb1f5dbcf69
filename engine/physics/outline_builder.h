#pragma once

#include <vector>

#include "engine/core/vec2.h"

namespace engine {

// Merges polygons into the outline of their union: closed loops, counter-clockwise around
// solid and clockwise around holes, without collinear or near-duplicate vertices. Shapes that
// meet edge to edge (bricks side by side) merge into one loop even when float rounding
// leaves them a hair apart. Axis-aligned rectangles (square bricks) merge on the grid their
// edges span; other shapes are clipped into that outline. Each loop starts at its lowest,
// then leftmost vertex, so the same shapes always give the same loops.
class OutlineBuilder {
 public:
  // Each input polygon needs 3+ points in either winding (others are skipped). Precision:
  // 1e-5 units; the result stands at most 1e-4 units proud of the inputs, and no two of its
  // vertices lie closer than 0.006 units (finer detail is smoothed away).
  static std::vector<std::vector<Vec2>> Union(const std::vector<std::vector<Vec2>>& polygons);
};

}  // namespace engine
