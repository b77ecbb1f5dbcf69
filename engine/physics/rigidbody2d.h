#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/vec2.h"

class b2Body;

namespace engine {

class Collider2D;
class PhysicsWorld;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };

// A physics body for the colliders on its own object (colliders on other objects do not
// join it). The body follows the object: it is disabled while the object is inactive or the
// component disabled, and removed with the component. Moving the transform teleports the body
// at the next step; a dynamic body moves its transform after each step.
class Rigidbody2D : public Component {
 public:
  Rigidbody2D() = default;
  ~Rigidbody2D() override;

  RigidbodyType2D bodyType() const { return type_; }
  void SetBodyType(RigidbodyType2D type);

  // Linear velocity in world units a second. Setting it also sets the kept speed (below).
  Vec2 velocity() const;
  void SetVelocity(Vec2 v);
  // World position of the body (the object's pivot).
  Vec2 position() const;
  // Pushes the body's centre with `force` for the next step (dynamic bodies only).
  void AddForce(Vec2 force);

  float gravityScale() const { return gravityScale_; }
  void SetGravityScale(float scale);
  bool fixedRotation() const { return fixedRotation_; }
  void SetFixedRotation(bool on);
  // Continuous collision against other moving bodies too (always on against static ones).
  bool isBullet() const { return bullet_; }
  void SetBullet(bool on);
  // A body that is not simulated takes no part in the world, like an inactive one.
  bool simulated() const { return simulated_; }
  void SetSimulated(bool on);
  // Mass of the whole body (1 by default), whatever the size of its colliders.
  float mass() const { return mass_; }
  void SetMass(float mass);

  // Speed keeping: after every step the body's speed is set back to `keptSpeed()`, the length
  // of the last velocity given with SetVelocity, keeping the direction the step produced.
  // Contacts with two shapes in one step would otherwise drift a bouncing ball's speed.
  bool keepSpeed() const { return keepSpeed_; }
  void SetKeepSpeed(bool on) { keepSpeed_ = on; }
  float keptSpeed() const { return keptSpeed_; }

  // A bouncing ball: dynamic, no gravity, fixed rotation, never sleeps, keeps its speed; its
  // colliders bounce without friction or energy loss (also at grazing angles), take the
  // layer kLayerBall and never collide with other balls, whatever their own settings.
  void SetBouncingBall(bool on);
  bool isBouncingBall() const { return ball_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Engine-internal.
  b2Body* body() const { return body_; }
  b2Body& EnsureBody();
  void AttachCollider(Collider2D& c);
  void DetachCollider(Collider2D& c);
  void UpdateMass();
  void SyncFromTransform();
  // True when the body moved its transform (which then counts one watched move).
  bool SyncToTransform();
  std::size_t registryIndex = 0;

 private:
  void ApplySettings();
  void AdoptColliders();
  void DestroyBody();
  bool ShouldBeEnabled() const;

  // What every step reads first, together.
  b2Body* body_ = nullptr;
  RigidbodyType2D type_ = RigidbodyType2D::Dynamic;
  float keptSpeed_ = 0;
  bool keepSpeed_ = false;
  bool fixedRotation_ = false;
  bool ball_ = false;
  bool bullet_ = false;
  bool simulated_ = true;
  std::uint64_t syncedVersion_ = 0;
  std::vector<Collider2D*> colliders_;
  PhysicsWorld* world_ = nullptr;
  Vec2 pendingVelocity_;
  float gravityScale_ = 1;
  float mass_ = 1;
};

}  // namespace engine
