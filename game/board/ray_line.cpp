/*
 * Lays a line across the board and flashes it. CreatRayLineWidth fixes the two ends once and
 * leaves the line at zero width; each DoAnim then runs two sequences side by side, one for alpha
 * and one for width. Both methods call Bind first, so they do not depend on Awake having run. The
 * flash counter goes up when a flash starts and down when its brightness sequence ends.
 */
#include "game/board/ray_line.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/fx/line_renderer.h"
#include "engine/tween/tween_manager.h"

namespace game {

// Looks up only what is still unset, so repeated calls are cheap and members set beforehand are
// kept.
bool RayLine::Bind() {
  if (!lineRenderer) lineRenderer = gameObject().GetComponent<engine::LineRenderer>();
  if (!top) top = gameObject().Find("top");
  if (!bottom) bottom = gameObject().Find("bottom");
  return lineRenderer && top && bottom;
}

engine::Vec2 RayLine::WorldOf(const char* name, engine::Vec2 fallback) const {
  engine::GameObject* o = gameObject().scene().Find(name);
  if (!o) {
    engine::Log::Warning("[RayLine] no ", name, " in the scene; the beam stops at its item");
    return fallback;
  }
  return o->transform().position();
}

void RayLine::CreatRayLineWidth(engine::Vec2 postion, bool isVer) {
  if (!Bind()) {
    engine::Log::Error("[RayLine] the beam needs a LineRenderer and the markers top and bottom");
    return;
  }
  engine::Vec2 from, to;
  if (isVer) {
    // Only y comes from the landmarks: with postion {3, 5} and TopLand at y 20, the beam starts at
    // {3, 20}. A missing landmark gives 5 back, so that end stays at the item.
    from = {postion.x, WorldOf("TopLand", postion).y};
    to = {postion.x, WorldOf("BottomLand", postion).y};
  } else {
    from = {WorldOf("LeftLand", postion).x, postion.y};
    to = {WorldOf("RightLand", postion).x, postion.y};
  }
  top->transform().SetPosition(from);
  bottom->transform().SetPosition(to);
  lineRenderer->useWorldSpace = true;
  lineRenderer->SetPositions({top->transform().position(), bottom->transform().position()});
  SetWidth(0);
  top->SetActive(false);
  bottom->SetActive(false);
}

void RayLine::SetAlpha(float a) {
  lineRenderer->startColor = lineRenderer->startColor.WithAlpha(a);
  lineRenderer->endColor = lineRenderer->startColor.WithAlpha(a);
}

void RayLine::SetWidth(float w) {
  lineRenderer->startWidth = w;
  lineRenderer->endWidth = w;
}

void RayLine::DoAnim(std::function<void()> action) {
  // When binding fails no flash starts and `action` is not run.
  if (!Bind()) return;
  gameObject().SetActive(true);
  engine::TweenManager& tweens = engine::TweenManager::Of();
  engine::Handle<engine::Object> self(this);
  engine::Handle<RayLine> me(this);
  ++flashes_;

  // The ray may be destroyed during a flash, so each step asks the handle for it first.
  engine::Tween up = tweens.Float(0, 1, kFlashSeconds, [me](float a) {
    if (RayLine* r = me.Get()) r->SetAlpha(a);
  });
  engine::Tween down = tweens.Float(1, 0, kFlashSeconds, [me](float a) {
    if (RayLine* r = me.Get()) r->SetAlpha(a);
  });
  engine::Sequence brightness = tweens.NewSequence();
  // The counter drops before `done` runs, so an action that reads flashesRunning no longer finds
  // this flash in it.
  brightness.Append(up).Append(down).SetTarget(self).AppendCallback([me, done = std::move(action)] {
    if (RayLine* r = me.Get()) --r->flashes_;
    if (done) done();
  });

  engine::Tween widen = tweens.Float(kStartWidth, kFullWidth, kFlashSeconds, [me](float w) {
    if (RayLine* r = me.Get()) r->SetWidth(w);
  });
  // OutBack overshoots its target, so the line is briefly wider than kFullWidth before it settles.
  widen.SetEase(engine::Ease::OutBack);
  engine::Tween narrow = tweens.Float(kFullWidth, 0, kFlashSeconds, [me](float w) {
    if (RayLine* r = me.Get()) r->SetWidth(w < 0 ? 0 : w);
  });
  // Replaces only the stored sequence; an earlier flash is not stopped here.
  tweener = tweens.NewSequence();
  tweener.Append(widen).Append(narrow).SetTarget(self);
}

}  // namespace game
