#pragma once

#include <vector>

#include "engine/core/vec2.h"

namespace engine {

class Collider2D;
class GameObject;
class Rigidbody2D;

// One point of a contact, in world space. `normal` points from the other collider towards
// the receiver's collider (for a ball hitting a wall: out of the wall).
struct ContactPoint2D {
  Vec2 point;
  Vec2 normal;
};

// What a component's OnCollisionEnter2D receives. The pointers are valid during the callback
// only; keep a Handle to hold on to an object.
struct Collision2D {
  std::vector<ContactPoint2D> contacts;
  Collider2D* collider = nullptr;       // the other collider
  Collider2D* otherCollider = nullptr;  // the receiver's own collider
  GameObject* gameObject = nullptr;     // the other collider's object
  Rigidbody2D* rigidbody = nullptr;     // the other collider's body (null for a body-less collider)
  // When one side is a CompositeCollider2D: the merged collider whose shape lies under the
  // first contact point (a brick of the board), else null.
  Collider2D* compositeMember = nullptr;
};

// The first hit of a cast or ray. `point` lies on the surface that was hit, `centroid` is
// where the cast circle's centre stops, `distance` how far it travelled along the direction.
struct RaycastHit2D {
  Vec2 point;
  Vec2 normal;
  Vec2 centroid;
  float distance = 0;
  float fraction = 0;  // distance over the cast's length (0 when the length is unlimited)
  Collider2D* collider = nullptr;
};

}  // namespace engine
