#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/affine.h"
#include "engine/core/component.h"
#include "engine/core/rect_transform.h"
#include "engine/core/vec2.h"

class b2Body;
class b2Fixture;
class b2Shape;

namespace engine {

class CompositeCollider2D;
class PhysicsWorld;
class Rigidbody2D;

// How a collider's surface bounces: friction 0.4 and no bounce by default. A bounce keeps
// its restitution at any speed (no slow-bounce cut-off).
struct PhysicsMaterial2D {
  float friction = 0.4f;
  float bounciness = 0;
};

// Base of the colliders. A collider's shape is given in its object's local space (the
// RectTransform's units, before its scale) and follows the object's world position, rotation
// and scale. It joins the Rigidbody2D on its own object, or else a static body of its own
// that follows the transform. A collider marked usedByComposite merges into the nearest
// active CompositeCollider2D on its object or an ancestor instead (standing alone when there
// is none). Settings may change at any time outside a fixed step's solve; they apply at once.
class Collider2D : public Component {
 public:
  // A shape in the object's local space: a circle, or a simple polygon of 3+ points.
  struct LocalShape {
    bool isCircle = false;
    Vec2 center;
    float radius = 0;
    std::vector<Vec2> points;
  };

  ~Collider2D() override;

  bool isTrigger() const { return trigger_; }
  void SetTrigger(bool on);
  Vec2 offset() const { return offset_; }
  void SetOffset(Vec2 offset);
  // Layer bits of this collider, and the layers it collides with. Two colliders touch only
  // when each one's mask holds the other's category.
  std::uint16_t category() const { return category_; }
  void SetCategory(std::uint16_t bits);
  std::uint16_t mask() const { return mask_; }
  void SetMask(std::uint16_t bits);
  const PhysicsMaterial2D& material() const { return material_; }
  void SetMaterial(const PhysicsMaterial2D& m);
  bool usedByComposite() const { return usedByComposite_; }
  void SetUsedByComposite(bool on);

  // The body this collider is part of (null for a collider with a body of its own or one
  // merged into a composite).
  Rigidbody2D* attachedRigidbody() const { return rigidbody_; }
  // The composite this collider is merged into, or null.
  CompositeCollider2D* composite() const { return composite_; }
  // The shape in world space, circles as 16-gons. Works while disabled too.
  void GetWorldPolygon(std::vector<Vec2>& out) const;
  // The same through `localToTarget` (the object's local space to some other space).
  void GetPolygonIn(const Affine& localToTarget, std::vector<Vec2>& out) const;
  // World axis-aligned bounds of the shape.
  Rect bounds() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Engine-internal.
  virtual void GetLocalShape(LocalShape& out) const = 0;
  // The transform size the shape follows, when it does (else zero): a change rebuilds it.
  virtual Vec2 FollowedSize() const { return {}; }
  // Re-creates the collider's part in the world after a change (or removes it when inactive).
  void Rebuild();
  // Drops the fixtures of a body that is going away, without touching the body.
  void ForgetBody();
  // True when a transform change since the last build needs the shape rebuilt; moves an own
  // body to a moved transform.
  bool SyncFromTransform();
  // The body this collider's object carries moved the transform from version `before` to
  // `after`: a move changes neither scale nor size, so a collider that had seen `before` has
  // nothing to check for `after`.
  void MovedByItsBody(std::uint64_t before, std::uint64_t after) {
    if (syncedVersion_ == before) syncedVersion_ = after;
  }
  bool isRegistered() const { return registered_; }
  std::size_t registryIndex = 0;

 protected:
  Collider2D() = default;
  // Builds this collider's fixtures on `body`; the base makes one shape from GetLocalShape.
  virtual void CreateFixtures(b2Body& body);
  // Notes a changed setting of a subclass.
  void ShapeChanged();
  b2Fixture* AddFixture(b2Body& body, const b2Shape& shape);
  // Removes one fixture this collider made.
  void DestroyFixture(b2Fixture* fixture);
  void AddPolygon(b2Body& body, const Vec2* pts, std::size_t count);
  void DestroyFixtures();
  const std::vector<b2Fixture*>& fixtures() const { return fixtures_; }
  // The body the fixtures live on (own or the Rigidbody2D's), or null.
  b2Body* attachedBody() const;
  PhysicsWorld* world() const;

 private:
  CompositeCollider2D* FindComposite() const;
  void Build();
  void Teardown();

  std::uint64_t syncedVersion_ = 0;  // first: a moving body's step updates it
  std::vector<b2Fixture*> fixtures_;
  b2Body* ownBody_ = nullptr;
  Rigidbody2D* rigidbody_ = nullptr;
  CompositeCollider2D* composite_ = nullptr;
  Vec2 builtScale_{1, 1};
  Vec2 builtSize_;
  Vec2 lastPosition_;
  float lastRotation_ = 0;
  PhysicsMaterial2D material_;
  Vec2 offset_;
  std::uint16_t category_ = kDefaultCategory;
  std::uint16_t mask_ = 0xFFFF;
  bool trigger_ = false;
  bool usedByComposite_ = false;
  bool registered_ = false;
  bool building_ = false;

  static constexpr std::uint16_t kDefaultCategory = 0x0001;
};

}  // namespace engine
