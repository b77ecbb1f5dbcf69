/*
 * Stores the polygon's points without the offset and adds it anew each time the local shape is
 * asked for.
 */
#include "engine/physics/polygon_collider2d.h"

namespace engine {

void PolygonCollider2D::SetPoints(std::vector<Vec2> points) {
  points_ = std::move(points);
  ShapeChanged();
}

void PolygonCollider2D::GetLocalShape(LocalShape& out) const {
  out.isCircle = false;
  out.points.resize(points_.size());
  for (std::size_t i = 0; i < points_.size(); ++i) out.points[i] = points_[i] + offset();
}

}  // namespace engine
