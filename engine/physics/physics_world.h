#pragma once

// Engine-internal: the Box2D world behind Physics2D. Only engine/physics sources include this.

#include <box2d/box2d.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/core/handle.h"
#include "engine/physics/ball_lanes.h"
#include "engine/physics/collision2d.h"

namespace engine {

class Collider2D;
class CompositeCollider2D;
class Rigidbody2D;

// Owns the b2World, the lists of live bodies, colliders and composites, and the contacts that
// began during a step, and runs the step pipeline described in Physics2D.
class PhysicsWorld : public b2ContactListener {
 public:
  // Up to this many balls fly in the main world, and as many in each of up to four lanes
  // (see BallLanes): enough to cut the broad phase's ball pairs by five at 300 balls, few
  // enough that copying the board stays cheap.
  static constexpr std::size_t kBallsPerWorld = 64;
  static constexpr std::size_t kBallLanes = 4;

  PhysicsWorld();
  ~PhysicsWorld() override;

  // The main world: every body but the bouncing balls, which fly in the lanes.
  b2World& world() { return world_; }
  BallLanes& lanes() { return lanes_; }
  bool isLocked() const { return world_.IsLocked() || lanes_.IsLocked(); }
  // Bodies in the world, balls included (their copies in the lanes not counted).
  std::size_t bodyCount() const {
    return static_cast<std::size_t>(world_.GetBodyCount()) + lanes_.laneBallCount();
  }

  // Bodies and fixtures are made and removed through these, which keep the lanes' copies.
  b2Body* CreateBody(const b2BodyDef& def, bool ball);
  void DestroyBody(b2Body* body);
  b2Fixture* CreateFixture(b2Body& body, const b2FixtureDef& def);
  void DestroyFixture(b2Fixture* fixture);
  void SetGravity(b2Vec2 g);

  void Step(float dt);
  // Rebuilds composite outlines marked dirty (not checking moved members).
  void RebuildDirtyComposites();
  // Drops pending callbacks (engine shutdown).
  void ClearEvents() { eventCount_ = 0; }

  // Every body and collider is looked at in the next step's sync, whatever the transforms
  // did (a body switched on may stand where its transform no longer is).
  void SyncAllNextStep() { syncAll_ = true; }

  void Add(Rigidbody2D& body);
  void Remove(Rigidbody2D& body);
  void Add(Collider2D& collider);
  void Remove(Collider2D& collider);
  void Add(CompositeCollider2D& composite);
  void Remove(CompositeCollider2D& composite);

  // Box2D callbacks: record contacts; never call into the game from here.
  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;

 private:
  struct PendingContact {
    Handle<Collider2D> a, b;
    bool sensor = false;
    std::vector<ContactPoint2D> points;  // normals from a to b
    std::uint64_t key = 0;
  };

  void SyncFromTransforms();
  void SyncToTransforms();
  void Dispatch();
  void DispatchOne(const PendingContact& c);
  PendingContact& NextEvent();

  b2World world_;
  BallLanes lanes_;
  std::vector<Rigidbody2D*> bodies_;
  std::vector<Collider2D*> colliders_;
  std::vector<CompositeCollider2D*> composites_;
  // The step's contacts are the first eventCount_ of events_; the entries past them, and the
  // list being delivered, are kept with their point lists so that a step allocates nothing.
  std::vector<PendingContact> events_;
  std::size_t eventCount_ = 0;
  std::vector<PendingContact> delivering_;
  Collision2D collision_;                            // filled anew for each delivery
  std::unordered_map<std::uint64_t, int> touching_;  // collider pair -> touching contacts
  std::vector<Collider2D*> rebuildScratch_;
  // The count of watched transform moves (RectTransform::watchedMoves) that the bodies and
  // colliders have taken in: while it stands, their sync has nothing to do.
  std::uint64_t syncedMoves_ = 0;
  bool syncAll_ = true;
};

}  // namespace engine
