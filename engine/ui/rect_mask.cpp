/*
 * Pushes a clip before the children draw and pops it after them, so both calls must pair up.
 */
#include "engine/ui/rect_mask.h"

#include <algorithm>

#include "engine/core/game_object.h"

namespace engine {

// A 2 by 2 square turned 45 degrees clips to about 2.83 by 2.83.
Rect RectMask::WorldRect() const {
  Vec2 c[4];
  transform().GetWorldCorners(c);
  Vec2 lo = c[0], hi = c[0];
  for (const Vec2& p : c) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

void RectMask::Draw(DrawList& list) {
  list.PushClip(WorldRect());
}

void RectMask::DrawAfterChildren(DrawList& list) {
  list.PopClip();
}

}  // namespace engine
