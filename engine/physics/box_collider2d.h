#pragma once

#include "engine/physics/collider2d.h"

namespace engine {

// A rectangle of `size` centred on the pivot plus the offset. A size of zero (the default)
// means the object's RectTransform rect, which it then follows.
class BoxCollider2D : public Collider2D {
 public:
  Vec2 size() const { return size_; }
  void SetSize(Vec2 size);
  void GetLocalShape(LocalShape& out) const override;
  Vec2 FollowedSize() const override;

 private:
  Vec2 size_;
};

}  // namespace engine
