/*
 * Scrolls a content object vertically inside a viewport by moving its anchored position. Positions
 * are derived from the two rects on demand: ContentInViewport maps the content into viewport
 * space, and Offset and Range come from that. Drags and SetVerticalNormalizedPosition both end in
 * ScrollBy, which does the clamping and the move.
 */
#include "engine/ui/scroll_view.h"

#include <algorithm>

#include "engine/core/game_object.h"

namespace engine {

void ScrollView::Awake() {
  if (!contentPath_.empty() && !content_) content_ = gameObject().Find(contentPath_);
  if (!viewportPath_.empty() && !viewport_) viewport_ = gameObject().Find(viewportPath_);
}

GameObject* ScrollView::viewport() const {
  GameObject* v = viewport_.Get();
  return v ? v : &gameObject();
}

Rect ScrollView::ContentInViewport() const {
  GameObject* c = content_.Get();
  if (!c) return {};
  RectTransform& vt = viewport()->transform();
  Vec2 corners[4];
  c->transform().GetWorldCorners(corners);
  // Corners 0 and 2 are taken as the lower left and upper right, which holds while the content is
  // not rotated against the viewport.
  Vec2 lo = vt.InverseTransformPoint(corners[0]), hi = vt.InverseTransformPoint(corners[2]);
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

float ScrollView::Offset() const {
  Rect c = ContentInViewport();
  Rect v = viewport()->transform().rect();
  return (c.y + c.height) - (v.y + v.height);
}

float ScrollView::Range() const {
  return std::max(0.0f, ContentInViewport().height - viewport()->transform().rect().height);
}

float ScrollView::verticalNormalizedPosition() const {
  float range = Range();
  if (range <= 0) return 1;
  // Content 500 high in a viewport of 200 has a range of 300, so an offset of 60 gives 1 - 60 /
  // 300 = 0.8.
  return 1 - std::clamp(Offset() / range, 0.0f, 1.0f);
}

void ScrollView::SetVerticalNormalizedPosition(float v) {
  float target = (1 - std::clamp(v, 0.0f, 1.0f)) * Range();
  ScrollBy(target - Offset());
}

void ScrollView::ScrollBy(float dy) {
  GameObject* c = content_.Get();
  if (!c) return;
  float offset = Offset();
  // When the content fits, the range is 0 and the target is the viewport's top, whatever dy is.
  float target = std::clamp(offset + dy, 0.0f, Range());
  float move = target - offset;
  if (move == 0) return;
  // Viewport units to the content's parent units (they differ only by scale).
  RectTransform& ct = c->transform();
  RectTransform& vt = viewport()->transform();
  Vec2 world = vt.localToWorld().ApplyVector({0, move});
  RectTransform* parent = ct.parent();
  Vec2 local = parent ? parent->worldToLocal().ApplyVector(world) : world;
  ct.SetAnchoredPosition(ct.anchoredPosition() + local);
}

void ScrollView::OnDrag(const PointerEventData& e) {
  Vec2 local = viewport()->transform().worldToLocal().ApplyVector(e.worldDelta);
  ScrollBy(local.y);
}

}  // namespace engine
