#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cassert>

#include "engine/core/game_object.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/composite_collider2d.h"
#include "engine/physics/rigidbody2d.h"

namespace engine {

namespace {
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

Collider2D* ColliderOf(b2Fixture* f) {
  return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}

std::uint64_t PairKey(const Collider2D& a, const Collider2D& b) {
  std::uint64_t x = a.id().index, y = b.id().index;
  if (x > y) std::swap(x, y);
  return (x << 32) | y;
}

bool IsDynamic(const Collider2D& c) {
  Rigidbody2D* rb = c.attachedRigidbody();
  return rb && rb->bodyType() == RigidbodyType2D::Dynamic;
}

// Swap-remove keeps removal O(1); the lists have no meaningful order.
template <class T>
void AddTo(std::vector<T*>& list, T& item) {
  item.registryIndex = list.size();
  list.push_back(&item);
}
template <class T>
bool RemoveFrom(std::vector<T*>& list, T& item, std::size_t T::*index) {
  std::size_t i = item.*index;
  if (i >= list.size() || list[i] != &item) return false;
  list[i] = list.back();
  list[i]->*index = i;
  list.pop_back();
  return true;
}
}  // namespace

PhysicsWorld::PhysicsWorld()
    : world_(b2Vec2(0, 0)), lanes_(world_, *this, kBallLanes, kBallsPerWorld) {
  world_.SetContactListener(this);
}

b2Body* PhysicsWorld::CreateBody(const b2BodyDef& def, bool ball) {
  if (ball) return lanes_.CreateBall(def);
  b2Body* body = world_.CreateBody(&def);
  lanes_.Mirror(*body);
  return body;
}

void PhysicsWorld::DestroyBody(b2Body* body) {
  if (lanes_.DestroyBall(body)) return;
  lanes_.Unmirror(*body);
  world_.DestroyBody(body);
}

b2Fixture* PhysicsWorld::CreateFixture(b2Body& body, const b2FixtureDef& def) {
  b2Fixture* fixture = body.CreateFixture(&def);
  lanes_.MirrorFixture(*fixture, def);
  return fixture;
}

void PhysicsWorld::DestroyFixture(b2Fixture* fixture) {
  lanes_.UnmirrorFixture(*fixture);
  fixture->GetBody()->DestroyFixture(fixture);
}

void PhysicsWorld::SetGravity(b2Vec2 g) {
  world_.SetGravity(g);
  lanes_.SetGravity(g);
}

PhysicsWorld::~PhysicsWorld() {
  world_.SetContactListener(nullptr);
}

void PhysicsWorld::Add(Rigidbody2D& body) {
  AddTo(bodies_, body);
  body.transform().Watch(true);
  syncAll_ = true;
}
void PhysicsWorld::Remove(Rigidbody2D& body) {
  if (RemoveFrom(bodies_, body, &Rigidbody2D::registryIndex)) body.transform().Watch(false);
}
void PhysicsWorld::Add(Collider2D& collider) {
  AddTo(colliders_, collider);
  collider.transform().Watch(true);
  syncAll_ = true;
}
void PhysicsWorld::Remove(Collider2D& collider) {
  if (RemoveFrom(colliders_, collider, &Collider2D::registryIndex)) {
    collider.transform().Watch(false);
  }
}
void PhysicsWorld::Add(CompositeCollider2D& composite) {
  composite.compositeIndex = composites_.size();
  composites_.push_back(&composite);
}
void PhysicsWorld::Remove(CompositeCollider2D& composite) {
  RemoveFrom(composites_, composite, &CompositeCollider2D::compositeIndex);
}

void PhysicsWorld::Step(float dt) {
  SyncFromTransforms();
  lanes_.Sync();
  // Without balls or other bodies that move the main world has nothing to solve; its step
  // then only takes in new fixtures.
  bool moving = lanes_.mainBallCount() > 0 ||
                std::any_of(bodies_.begin(), bodies_.end(), [](const Rigidbody2D* b) {
                  return !b->isBouncingBall() && b->bodyType() != RigidbodyType2D::Static;
                });
  world_.Step(moving ? dt : 0, kVelocityIterations, kPositionIterations);
  lanes_.Step(dt, kVelocityIterations, kPositionIterations);
  SyncToTransforms();
  Dispatch();
}

void PhysicsWorld::RebuildDirtyComposites() {
  for (std::size_t i = 0; i < composites_.size(); ++i) composites_[i]->RebuildIfNeeded(false);
}

void PhysicsWorld::SyncFromTransforms() {
  for (std::size_t i = 0; i < composites_.size(); ++i) composites_[i]->RebuildIfNeeded(true);
  // Every body and collider read its transform's version in the last sync, and the bodies
  // that moved their own transforms since took that in: no count, no transform moved.
  if (!syncAll_ && RectTransform::watchedMoves() == syncedMoves_) return;
  syncAll_ = false;
  rebuildScratch_.clear();
  for (Collider2D* c : colliders_) {
    if (c->SyncFromTransform()) rebuildScratch_.push_back(c);
  }
  // Rebuilding re-registers the collider, so it happens after the walk.
  for (Collider2D* c : rebuildScratch_) c->Rebuild();
  for (Rigidbody2D* b : bodies_) b->SyncFromTransform();
  syncedMoves_ = RectTransform::watchedMoves();
}

void PhysicsWorld::SyncToTransforms() {
  // A body that moves its own transform counts one move, which it has taken in itself (its
  // colliders on the same object too); anything else counted makes the next sync look.
  std::uint64_t own = 0;
  for (Rigidbody2D* b : bodies_) own += b->SyncToTransform() ? 1 : 0;
  syncedMoves_ += own;
}

namespace {
// The contact's points, normals from a to b (from b to a when `flipped`).
void AppendPoints(b2Contact* contact, bool flipped, std::vector<ContactPoint2D>& out) {
  b2WorldManifold wm;
  contact->GetWorldManifold(&wm);
  for (int i = 0; i < contact->GetManifold()->pointCount; ++i) {
    ContactPoint2D p{{wm.points[i].x, wm.points[i].y}, {wm.normal.x, wm.normal.y}};
    if (flipped) p.normal = -p.normal;
    out.push_back(p);
  }
}
}  // namespace

PhysicsWorld::PendingContact& PhysicsWorld::NextEvent() {
  if (eventCount_ == events_.size()) events_.emplace_back();
  PendingContact& e = events_[eventCount_++];
  e.points.clear();
  return e;
}

void PhysicsWorld::BeginContact(b2Contact* contact) {
  Collider2D* a = ColliderOf(contact->GetFixtureA());
  Collider2D* b = ColliderOf(contact->GetFixtureB());
  if (!a || !b) return;
  std::uint64_t key = PairKey(*a, *b);
  int& touching = touching_[key];
  ++touching;
  // NOTE: sensors have no manifold; their world manifold is garbage and is never read.
  bool sensor = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
  if (touching == 1) {
    PendingContact& e = NextEvent();
    e.a = a;
    e.b = b;
    e.sensor = sensor;
    e.key = key;
    if (!sensor) AppendPoints(contact, false, e.points);
    return;
  }
  // A second part of the same pair began touching in this step (a chain corner): one
  // collision with every point, as the pair is one contact for the game.
  for (std::size_t i = 0; i < eventCount_; ++i) {
    PendingContact& e = events_[i];
    if (e.key != key) continue;
    if (!sensor) AppendPoints(contact, e.a.Get() != a, e.points);
    return;
  }
}

void PhysicsWorld::EndContact(b2Contact* contact) {
  Collider2D* a = ColliderOf(contact->GetFixtureA());
  Collider2D* b = ColliderOf(contact->GetFixtureB());
  if (!a || !b) return;
  auto it = touching_.find(PairKey(*a, *b));
  if (it != touching_.end() && --it->second <= 0) touching_.erase(it);
}

void PhysicsWorld::Dispatch() {
  if (eventCount_ == 0) return;
  // Delivered from the other list: what the game does in its callbacks starts a fresh one.
  std::swap(events_, delivering_);
  const std::size_t count = eventCount_;
  eventCount_ = 0;
  for (std::size_t i = 0; i < count; ++i) DispatchOne(delivering_[i]);
}

namespace {
void Deliver(Collider2D& self, Collider2D& other, bool selfIsA, bool sensor,
             const std::vector<ContactPoint2D>& points, Collider2D* member, Collision2D& col) {
  GameObject& go = self.gameObject();
  if (!go.activeInHierarchy() || go.isBeingDestroyed()) return;
  if (sensor) {
    for (std::size_t i = 0; i < go.componentCount(); ++i) {
      Component* c = go.component(i);
      if (!c->isBeingDestroyed()) c->OnTriggerEnter2D(other);
    }
    return;
  }
  col.contacts.assign(points.begin(), points.end());
  if (selfIsA) {
    for (ContactPoint2D& p : col.contacts) p.normal = -p.normal;
  }
  col.collider = &other;
  col.otherCollider = &self;
  col.gameObject = &other.gameObject();
  col.rigidbody = other.attachedRigidbody();
  col.compositeMember = member;
  for (std::size_t i = 0; i < go.componentCount(); ++i) {
    Component* c = go.component(i);
    if (!c->isBeingDestroyed()) c->OnCollisionEnter2D(col);
  }
}

Collider2D* MemberUnder(Collider2D& a, Collider2D& b, const std::vector<ContactPoint2D>& points) {
  if (points.empty()) return nullptr;
  if (auto* comp = dynamic_cast<CompositeCollider2D*>(&a)) return comp->MemberAt(points[0].point);
  if (auto* comp = dynamic_cast<CompositeCollider2D*>(&b)) return comp->MemberAt(points[0].point);
  return nullptr;
}
}  // namespace

void PhysicsWorld::DispatchOne(const PendingContact& e) {
  Collider2D* a = e.a.Get();
  Collider2D* b = e.b.Get();
  if (!a || !b) return;
  Handle<Collider2D> member = e.sensor ? nullptr : MemberUnder(*a, *b, e.points);
  bool bFirst = IsDynamic(*b) && !IsDynamic(*a);
  if (bFirst) {
    Deliver(*b, *a, false, e.sensor, e.points, member.Get(), collision_);
  } else {
    Deliver(*a, *b, true, e.sensor, e.points, member.Get(), collision_);
  }
  // The first callback may have destroyed either side; handles tell.
  a = e.a.Get();
  b = e.b.Get();
  if (!a || !b) return;
  if (bFirst) {
    Deliver(*a, *b, true, e.sensor, e.points, member.Get(), collision_);
  } else {
    Deliver(*b, *a, false, e.sensor, e.points, member.Get(), collision_);
  }
}

}  // namespace engine
