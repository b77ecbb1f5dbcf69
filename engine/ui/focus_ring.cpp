/*
 * Keeps a ring fitted around one button. SetTarget chooses the button and shows or hides the
 * ring's object; LateUpdate then advances the growth and the breathing each frame and calls Fit,
 * which converts the button's world corners into the ring's parent space. The button is held
 * through a handle, so a target that has gone reads null and the ring hides itself.
 */
#include "engine/ui/focus_ring.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/tween/ease.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"

namespace engine {

void FocusRing::SetTarget(Button* button) {
  // Compared before the handle is replaced, so naming the same button again does not restart the
  // growth or the breath.
  if (button != target_.Get()) {
    grown_ = 0;
    breath_ = 0;
  }
  target_ = button;
  gameObject().SetActive(button != nullptr);
  if (button) Fit(*button, kGrowFrom);
}

Button* FocusRing::target() const {
  return target_.Get();
}

void FocusRing::LateUpdate() {
  Button* button = target_.Get();
  if (!button) {
    gameObject().SetActive(false);
    return;
  }
  const float dt = engine().time().unscaledDeltaTime();
  grown_ = std::min(1.0f, grown_ + dt / kGrowSeconds);
  // Wrapping at one full breath is seamless, as the cosine below has the same value at both ends.
  breath_ = std::fmod(breath_ + dt, kBreathSeconds);
  const float eased = EaseValue(Ease::OutQuad, grown_);
  // The gap shrinks from 34 to 14: halfway through the growth OutQuad gives 0.75, so the gap is 34
  // - 20 * 0.75 = 19.
  Fit(*button, kGrowFrom + (kGap - kGrowFrom) * eased);
  const float wave =
      0.5f + 0.5f * std::cos(2 * std::numbers::pi_v<float> * breath_ / kBreathSeconds);
  if (Image* image = gameObject().GetComponent<Image>())
    image->SetAlpha(kDimmest + (1 - kDimmest) * wave);
}

// The button's corners in the ring's parent space, grown by `gap` on every side.
void FocusRing::Fit(Button& button, float gap) {
  RectTransform* parent = transform().parent();
  if (!parent) return;
  Vec2 corners[4];
  button.transform().GetWorldCorners(corners);
  // Taking the extremes of all four corners gives an upright box even when the button is rotated
  // or mirrored.
  Vec2 lo = parent->InverseTransformPoint(corners[0]);
  Vec2 hi = lo;
  for (int i = 1; i < 4; ++i) {
    const Vec2 p = parent->InverseTransformPoint(corners[i]);
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  RectTransform& t = transform();
  if (t.anchorMin() != Vec2{0.5f, 0.5f} || t.anchorMax() != Vec2{0.5f, 0.5f})
    t.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  if (t.pivot() != Vec2{0.5f, 0.5f}) t.SetPivot({0.5f, 0.5f});
  // Only real changes touch the transform: a ring at rest costs the frame nothing.
  const Vec2 centre = (lo + hi) * 0.5f;
  const Vec2 size{hi.x - lo.x + 2 * gap, hi.y - lo.y + 2 * gap};
  if (t.localPosition() != centre) t.SetLocalPosition(centre);
  if (t.size() != size) t.SetSize(size);
}

}  // namespace engine
