/*
 * Works out a transform's size, matrices, rotation and world version on demand, from its own
 * fields and its parent's values. The setters here store a field through Change, which gives the
 * transform a new version and has MarkDirty flag the affected values here and below. A getter that
 * finds its flag set calls the matching Compute method, which keeps the result and clears that one
 * flag. World-space setters first convert their argument to the parent's terms, then store a local
 * value.
 */
#include "engine/core/rect_transform.h"

#include <algorithm>

#include "engine/core/game_object.h"

namespace engine {

Rect Rect::Enclosing(const std::vector<Vec2>& points) {
  if (points.empty()) return {};
  // Starting from the first point keeps the origin out of the result: (2, 3) and (5, 7) give {2,
  // 3, 3, 4}.
  Vec2 lo = points[0], hi = points[0];
  for (Vec2 p : points) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

RectTransform* RectTransform::parent() const {
  GameObject* p = owner_->parent();
  return p ? &p->transform() : nullptr;
}

void RectTransform::MarkDirty(std::uint8_t marks) const {
  // A kept value below is always worked out from the same value kept here (an inverse from
  // this world matrix), so a transform marked for all of `marks` has a subtree marked too.
  if ((dirty_ & marks) == marks) return;
  // Must run before the marks are set: a clear kWorldVersion flag means the version was read since
  // the last change.
  if (watchers_ && !(dirty_ & kWorldVersion)) ++sWatchedMoves;
  dirty_ |= marks;
  for (std::size_t i = 0; i < owner_->childCount(); ++i) {
    owner_->child(i)->transform().MarkDirty(marks);
  }
}

Vec2 RectTransform::ComputeSize() const {
  // Both read the parent's rect, which changes only when something marks this size.
  RectTransform* p = parent();
  Vec2 parentSize = p ? p->size() : Vec2{};
  // With a parent 200 wide, anchors at 0.25 and 0.75 and a sizeDelta of 10, the width is 200 * 0.5
  // + 10 = 110.
  size_ = Vec2::Scale(parentSize, anchorMax_ - anchorMin_) + sizeDelta_;
  anchorReference_ = {};
  if (p) {
    Rect pr = p->rect();
    Vec2 anchor =
        Vec2::Lerp(anchorMin_, anchorMax_, 0) + Vec2::Scale(anchorMax_ - anchorMin_, pivot_);
    anchorReference_ = pr.min() + Vec2::Scale(pr.size(), anchor);
  }
  dirty_ &= ~kSize;
  return size_;
}

void RectTransform::SetSize(Vec2 s) {
  RectTransform* p = parent();
  Vec2 parentSize = p ? p->size() : Vec2{};
  // Solves ComputeSize for sizeDelta: a width of 150 over an anchored span of 100 stores 50.
  Change(sizeDelta_, s - Vec2::Scale(parentSize, anchorMax_ - anchorMin_));
}

Rect RectTransform::rect() const {
  Vec2 s = size();
  return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

void RectTransform::SetLocalPosition(Vec2 p) {
  Change(anchoredPosition_, p - AnchorReference(), kMoved);
}

std::uint64_t RectTransform::ComputeWorldVersion() const {
  // Versions come from one rising counter, so the sum along the chain grows with any change.
  RectTransform* p = parent();
  worldVersion_ = version_ + (p ? p->worldVersion() : 0);
  dirty_ &= ~kWorldVersion;
  return worldVersion_;
}

Affine RectTransform::ComputeLocalToWorld() const {
  RectTransform* p = parent();
  world_ = p ? p->localToWorld() * localToParent() : localToParent();
  dirty_ &= ~kWorld;
  return world_;
}

Affine RectTransform::ComputeWorldToLocal() const {
  inverse_ = localToWorld().Inverse();
  dirty_ &= ~kInverse;
  return inverse_;
}

Vec2 RectTransform::position() const {
  RectTransform* p = parent();
  // Only the parent's matrix is needed, since a transform's own rotation and scale do not move its
  // pivot.
  return p ? p->localToWorld().Apply(localPosition()) : localPosition();
}

void RectTransform::SetPosition(Vec2 world) {
  RectTransform* p = parent();
  SetLocalPosition(p ? p->worldToLocal().Apply(world) : world);
}

float RectTransform::ComputeRotation() const {
  RectTransform* p = parent();
  rotation_ = p ? p->rotation() + localRotation_ : localRotation_;
  dirty_ &= ~kRotation;
  return rotation_;
}

void RectTransform::SetRotation(float worldDegrees) {
  RectTransform* p = parent();
  // Rotations add up along the chain, so the parent's is taken off: 90 in the world under a parent
  // at 30 stores 60.
  Change(localRotation_, p ? worldDegrees - p->rotation() : worldDegrees);
}

// Not kept between queries: each call walks the whole chain of parents.
Vec2 RectTransform::lossyScale() const {
  RectTransform* p = parent();
  return p ? Vec2::Scale(p->lossyScale(), localScale_) : localScale_;
}

void RectTransform::GetWorldCorners(Vec2 out[4]) const {
  Rect r = rect();
  Affine m = localToWorld();
  out[0] = m.Apply({r.x, r.y});
  out[1] = m.Apply({r.x, r.y + r.height});
  out[2] = m.Apply({r.x + r.width, r.y + r.height});
  out[3] = m.Apply({r.x + r.width, r.y});
}

}  // namespace engine
