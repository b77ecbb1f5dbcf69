#pragma once

#include <vector>

#include "engine/physics/collider2d.h"

namespace engine {

// A simple polygon (convex or not, either winding) of local points, moved by the offset.
// Fewer than three points, or a polygon of no area, gives no shape (and a warning).
class PolygonCollider2D : public Collider2D {
 public:
  const std::vector<Vec2>& points() const { return points_; }
  void SetPoints(std::vector<Vec2> points);
  void GetLocalShape(LocalShape& out) const override;

 private:
  std::vector<Vec2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
};

}  // namespace engine
