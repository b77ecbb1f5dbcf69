/*
 * Makes tweens that read and write one property of a RectTransform through a getter and setter
 * pair. The RectTransform overloads pass the pair to TweenManager::To, and the GameObject
 * overloads forward to them with the object's transform. The call itself neither reads nor writes
 * the property: the manager starts the tween later, in a late frame. With a duration of 0 or less
 * and no delay, the end value lands in the first late frame that advances the tween.
 */
#include "engine/tween/transform_tweens.h"

#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/tween/tween_manager.h"

namespace engine {

// NOTE: the getters and setters capture the transform by pointer; the manager checks the
// target handle before every call, so they never run after the object is gone.

Tween MoveTo(RectTransform& transform, Vec2 world, float duration) {
  RectTransform* t = &transform;
  // `t` also becomes the target handle, which the manager maps to the owning GameObject. The
  // explicit std::function types name the Vec2 overload of To, as float and Color overloads exist
  // beside it.
  return TweenManager::Of().To(t, std::function<Vec2()>([t] { return t->position(); }),
                               std::function<void(Vec2)>([t](Vec2 v) { t->SetPosition(v); }), world,
                               duration);
}

Tween LocalMoveTo(RectTransform& transform, Vec2 local, float duration) {
  RectTransform* t = &transform;
  return TweenManager::Of().To(t, std::function<Vec2()>([t] { return t->localPosition(); }),
                               std::function<void(Vec2)>([t](Vec2 v) { t->SetLocalPosition(v); }),
                               local, duration);
}

Tween LocalMoveXTo(RectTransform& transform, float x, float duration) {
  RectTransform* t = &transform;
  return TweenManager::Of().To(t, std::function<float()>([t] { return t->localPosition().x; }),
                               std::function<void(float)>([t](float v) {
                                 // The other axis is read afresh at each write, not captured at
                                 // the start: with v at 5 and y moved to 3 by another tween, this
                                 // stores {5, 3}.
                                 t->SetLocalPosition({v, t->localPosition().y});
                               }),
                               x, duration);
}

Tween LocalMoveYTo(RectTransform& transform, float y, float duration) {
  RectTransform* t = &transform;
  return TweenManager::Of().To(t, std::function<float()>([t] { return t->localPosition().y; }),
                               std::function<void(float)>([t](float v) {
                                 t->SetLocalPosition({t->localPosition().x, v});
                               }),
                               y, duration);
}

Tween AnchorPosTo(RectTransform& transform, Vec2 anchored, float duration) {
  RectTransform* t = &transform;
  return TweenManager::Of().To(
      t, std::function<Vec2()>([t] { return t->anchoredPosition(); }),
      std::function<void(Vec2)>([t](Vec2 v) { t->SetAnchoredPosition(v); }), anchored, duration);
}

Tween RotateTo(RectTransform& transform, float degrees, float duration) {
  RectTransform* t = &transform;
  // Angles go through the float overload as plain numbers, so 0 to 720 turns twice instead of
  // staying put.
  return TweenManager::Of().To(t, std::function<float()>([t] { return t->localRotation(); }),
                               std::function<void(float)>([t](float v) { t->SetLocalRotation(v); }),
                               degrees, duration);
}

Tween ScaleTo(RectTransform& transform, Vec2 scale, float duration) {
  RectTransform* t = &transform;
  return TweenManager::Of().To(t, std::function<Vec2()>([t] { return t->localScale(); }),
                               std::function<void(Vec2)>([t](Vec2 v) { t->SetLocalScale(v); }),
                               scale, duration);
}

Tween ScaleTo(RectTransform& transform, float scale, float duration) {
  // Both axes end at the same value whatever they started at: a scale of {1, 2} taken to 1.5 ends
  // at {1.5, 1.5}, so proportions are not kept.
  return ScaleTo(transform, Vec2{scale, scale}, duration);
}

// The transform is looked up now, not per frame. KillAll and IsTweening given the object still
// find the tween, since the manager files a RectTransform target under its GameObject.
Tween MoveTo(GameObject& object, Vec2 world, float duration) {
  return MoveTo(object.transform(), world, duration);
}
Tween LocalMoveTo(GameObject& object, Vec2 local, float duration) {
  return LocalMoveTo(object.transform(), local, duration);
}
Tween LocalMoveXTo(GameObject& object, float x, float duration) {
  return LocalMoveXTo(object.transform(), x, duration);
}
Tween LocalMoveYTo(GameObject& object, float y, float duration) {
  return LocalMoveYTo(object.transform(), y, duration);
}
Tween AnchorPosTo(GameObject& object, Vec2 anchored, float duration) {
  return AnchorPosTo(object.transform(), anchored, duration);
}
Tween RotateTo(GameObject& object, float degrees, float duration) {
  return RotateTo(object.transform(), degrees, duration);
}
Tween ScaleTo(GameObject& object, Vec2 scale, float duration) {
  return ScaleTo(object.transform(), scale, duration);
}
Tween ScaleTo(GameObject& object, float scale, float duration) {
  return ScaleTo(object.transform(), scale, duration);
}

}  // namespace engine
