#pragma once

#include "engine/core/rect_transform.h"
#include "engine/render/renderable.h"

namespace engine {

// Clips the drawing of its object's subtree to its rect (axis-aligned in world space).
// Nested masks intersect.
class RectMask : public Renderable {
 public:
  void Draw(DrawList& list) override;
  void DrawAfterChildren(DrawList& list) override;
  // The world-space rect that clips (the bounds of the rect's world corners).
  Rect WorldRect() const;
  bool Contains(Vec2 world) const { return WorldRect().Contains(world); }
};

}  // namespace engine
