#pragma once

#include "engine/core/vec2.h"
#include "engine/tween/tween.h"

namespace engine {

class GameObject;
class RectTransform;

// Tweens of a transform. Each targets the RectTransform (and so dies with its object), reads
// its start value when it starts (after its delay) and is made on the current engine's
// TweenManager. Durations are in seconds; angles in degrees, counter-clockwise.

// World position.
Tween MoveTo(RectTransform& transform, Vec2 world, float duration);
Tween MoveTo(GameObject& object, Vec2 world, float duration);
// Local position (in the parent's space).
Tween LocalMoveTo(RectTransform& transform, Vec2 local, float duration);
Tween LocalMoveTo(GameObject& object, Vec2 local, float duration);
// One axis of the local position; the other axis stays free for other tweens.
Tween LocalMoveXTo(RectTransform& transform, float x, float duration);
Tween LocalMoveXTo(GameObject& object, float x, float duration);
Tween LocalMoveYTo(RectTransform& transform, float y, float duration);
Tween LocalMoveYTo(GameObject& object, float y, float duration);
// Anchored position (the pivot's offset from its anchors).
Tween AnchorPosTo(RectTransform& transform, Vec2 anchored, float duration);
Tween AnchorPosTo(GameObject& object, Vec2 anchored, float duration);
// Local rotation, taking the plain numeric path (350 → 10 turns back through 180).
Tween RotateTo(RectTransform& transform, float degrees, float duration);
Tween RotateTo(GameObject& object, float degrees, float duration);
// Local scale; the float form scales both axes alike.
Tween ScaleTo(RectTransform& transform, Vec2 scale, float duration);
Tween ScaleTo(GameObject& object, Vec2 scale, float duration);
Tween ScaleTo(RectTransform& transform, float scale, float duration);
Tween ScaleTo(GameObject& object, float scale, float duration);

}  // namespace engine
