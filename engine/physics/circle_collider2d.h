#pragma once

#include "engine/physics/collider2d.h"

namespace engine {

// A circle of `radius` (local units, scaled by the larger of the object's world scales)
// centred on the pivot plus the offset.
class CircleCollider2D : public Collider2D {
 public:
  float radius() const { return radius_; }
  void SetRadius(float r);
  void GetLocalShape(LocalShape& out) const override;

 private:
  float radius_ = 0.5f;
};

}  // namespace engine
