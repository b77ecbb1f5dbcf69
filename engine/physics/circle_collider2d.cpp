/*
 * Hands the base collider a circle in local units and passes a changed radius on through
 * ShapeChanged.
 */
#include "engine/physics/circle_collider2d.h"

namespace engine {

void CircleCollider2D::SetRadius(float r) {
  if (r == radius_) return;
  radius_ = r;
  ShapeChanged();
}

void CircleCollider2D::GetLocalShape(LocalShape& out) const {
  out.isCircle = true;
  out.center = offset();
  out.radius = radius_;
  out.points.clear();
}

}  // namespace engine
