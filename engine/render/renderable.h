#pragma once

#include "engine/core/component.h"
#include "engine/render/draw_list.h"

namespace engine {

// A component that draws. The renderer walks the scene tree in hierarchy order each frame and
// calls Draw on every active and enabled renderable, with the draw list's sorting order set to
// that of the nearest enclosing canvas. Draw must not change the scene (update never draws,
// draw never mutates).
class Renderable : public Component {
 public:
  virtual void Draw(DrawList& list) = 0;
  // Called after the object's children have drawn (a mask pops its clip here).
  virtual void DrawAfterChildren(DrawList& /*list*/) {}
};

}  // namespace engine
