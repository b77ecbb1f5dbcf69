/*
 * Gives the base collider four local corners, taken from the set size or, while that is zero, from
 * the transform's rect.
 */
#include "engine/physics/box_collider2d.h"

namespace engine {

void BoxCollider2D::SetSize(Vec2 size) {
  if (size == size_) return;
  size_ = size;
  ShapeChanged();
}

Vec2 BoxCollider2D::FollowedSize() const {
  return size_ == Vec2{} ? transform().size() : Vec2{};
}

void BoxCollider2D::GetLocalShape(LocalShape& out) const {
  Vec2 lo, hi;
  if (size_ == Vec2{}) {
    Rect r = transform().rect();
    lo = r.min();
    hi = r.max();
  } else {
    lo = size_ * -0.5f;
    hi = size_ * 0.5f;
  }
  lo += offset();
  hi += offset();
  out.isCircle = false;
  // Size (2, 4) without offset gives (-1, -2), (1, -2), (1, 2), (-1, 2).
  out.points = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
}

}  // namespace engine
