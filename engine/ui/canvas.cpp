/*
 * Keeps a root canvas centred and sized to the camera's screen, repeating the fit so that a
 * changed screen or setting takes effect. The size is divided by the same factor that the scale
 * multiplies by, so the rect still covers the screen.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/camera.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace engine {

void Canvas::SetReferenceResolution(Vec2 r) {
  if (r.x > 0 && r.y > 0) referenceResolution_ = r;
}

void Canvas::SetMatchWidthOrHeight(float match) {
  match_ = std::clamp(match, 0.0f, 1.0f);
}

bool Canvas::isRootCanvas() const {
  for (GameObject* p = gameObject().parent(); p; p = p->parent()) {
    if (p->GetComponent<Canvas>()) return false;
  }
  return true;
}

float Canvas::ScaleFactor(Vec2 screen) const {
  if (screen.x <= 0 || screen.y <= 0) return 1;
  // For 1080x2400 against 1080x1920 the ratios are 1 and 1.25; a match of 0.5 gives their
  // geometric mean, about 1.118.
  float logW = std::log2(screen.x / referenceResolution_.x);
  float logH = std::log2(screen.y / referenceResolution_.y);
  return std::exp2(logW + (logH - logW) * match_);
}

void Canvas::Fit() {
  if (!isRootCanvas()) return;
  const Camera& camera = engine().Get<Camera>();
  Vec2 screen = camera.screenSize();
  float scale = ScaleFactor(screen);
  float worldPerUnit = scale / camera.pixelsPerUnit();
  RectTransform& t = transform();
  t.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  t.SetPivot({0.5f, 0.5f});
  t.SetSizeDelta(screen / scale);
  t.SetLocalRotation(0);
  t.SetLocalScale({worldPerUnit, worldPerUnit});
  if (gameObject().parent()) {
    t.SetPosition({0, 0});
  } else {
    t.SetAnchoredPosition({0, 0});
  }
}

}  // namespace engine
