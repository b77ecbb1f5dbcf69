/*
 * Keeps a collider's part in the physics world in step with its transform and settings. Rebuild
 * tears down whatever exists, then either hands an active collider to a composite or lets Build
 * find a body, create fixtures on it and register with the world. A changed shape or material goes
 * through ShapeChanged, while SyncFromTransform compares the transform with what Build recorded
 * and tells its caller when a rebuild is due. Teardown undoes just what the fixture list, the
 * pointers and the registered flag say exists, so it may run repeatedly.
 */
#include "engine/physics/collider2d.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/composite_collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/polygon_math.h"
#include "engine/physics/rigidbody2d.h"

namespace engine {

namespace {
constexpr int kCircleSides = 16;
constexpr float kMoveTolerance = 1e-5f;
// Box2D cannot use polygons smaller than its linear slop; such shapes are skipped.
constexpr float kMinArea = 1e-5f;

// Lengths of the matrix's two axis columns, so rotation drops out and so does a mirror's sign:
// (-2, 1) reads as (2, 1).
Vec2 ScaleOf(const Affine& m) {
  return {std::hypot(m.a, m.b), std::hypot(m.c, m.d)};
}

bool NearlyEqual(Vec2 a, Vec2 b) {
  return std::fabs(a.x - b.x) <= 1e-6f * (1 + std::fabs(a.x)) &&
         std::fabs(a.y - b.y) <= 1e-6f * (1 + std::fabs(a.y));
}

void ShapeToPolygon(const Collider2D::LocalShape& s, const Affine& m, std::vector<Vec2>& out) {
  out.clear();
  if (s.isCircle) {
    for (int i = 0; i < kCircleSides; ++i) {
      float a = 2 * b2_pi * static_cast<float>(i) / kCircleSides;
      out.push_back(m.Apply(s.center + Vec2{std::cos(a), std::sin(a)} * s.radius));
    }
    return;
  }
  for (Vec2 p : s.points) out.push_back(m.Apply(p));
}
}  // namespace

Collider2D::~Collider2D() {
  Teardown();
}

PhysicsWorld* Collider2D::world() const {
  return &engine().Get<Physics2D>().world();
}

void Collider2D::OnEnable() {
  Rebuild();
}
void Collider2D::OnDisable() {
  Teardown();
}
void Collider2D::OnDestroy() {
  Teardown();
}

CompositeCollider2D* Collider2D::FindComposite() const {
  for (GameObject* o = &gameObject(); o; o = o->parent()) {
    auto* c = o->GetComponent<CompositeCollider2D>();
    // A composite is a collider too, so without the self test one marked usedByComposite would
    // join itself.
    if (c && c != this && c->isActiveAndEnabled()) return c;
  }
  return nullptr;
}

void Collider2D::Rebuild() {
  // The flag turns a nested call into a no-op, so teardown or building cannot start a second build
  // inside the first.
  if (building_) return;
  building_ = true;
  Teardown();
  if (isActiveAndEnabled() && !gameObject().isBeingDestroyed()) {
    CompositeCollider2D* comp = usedByComposite_ ? FindComposite() : nullptr;
    if (comp) {
      composite_ = comp;
      comp->AddMember(*this);
    } else {
      Build();
    }
  }
  building_ = false;
}

void Collider2D::Build() {
  PhysicsWorld* w = world();
  Affine m = transform().localToWorld();
  b2Body* body = nullptr;
  rigidbody_ = gameObject().GetComponent<Rigidbody2D>();
  if (rigidbody_) {
    body = &rigidbody_->EnsureBody();
    rigidbody_->AttachCollider(*this);
  } else {
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position.Set(m.tx, m.ty);
    def.angle = polygon::AngleOf(m);
    ownBody_ = w->CreateBody(def, false);
    body = ownBody_;
  }
  builtScale_ = ScaleOf(m);
  builtSize_ = FollowedSize();
  syncedVersion_ = transform().worldVersion();
  CreateFixtures(*body);
  w->Add(*this);
  registered_ = true;
  if (rigidbody_) rigidbody_->UpdateMass();
}

void Collider2D::Teardown() {
  // Fixtures go before the body: Box2D frees a body's fixtures with it, which would leave this
  // list pointing at freed memory.
  DestroyFixtures();
  if (registered_) world()->Remove(*this);
  registered_ = false;
  if (rigidbody_) {
    // The member is cleared before the call, so anything DetachCollider reaches sees this collider
    // as already detached.
    Rigidbody2D* rb = rigidbody_;
    rigidbody_ = nullptr;
    rb->DetachCollider(*this);
  }
  if (ownBody_) {
    world()->DestroyBody(ownBody_);
    ownBody_ = nullptr;
  }
  if (composite_) {
    CompositeCollider2D* comp = composite_;
    composite_ = nullptr;
    comp->RemoveMember(*this);
  }
}

// The list is emptied without DestroyFixture, since the fixtures go with their body. A null
// rigidbody_ keeps a later Teardown from calling DetachCollider.
void Collider2D::ForgetBody() {
  fixtures_.clear();
  if (registered_) world()->Remove(*this);
  registered_ = false;
  rigidbody_ = nullptr;
}

void Collider2D::DestroyFixtures() {
  PhysicsWorld* w = fixtures_.empty() ? nullptr : world();
  for (b2Fixture* f : fixtures_) w->DestroyFixture(f);
  fixtures_.clear();
}

b2Body* Collider2D::attachedBody() const {
  if (ownBody_) return ownBody_;
  return rigidbody_ ? rigidbody_->body() : nullptr;
}

bool Collider2D::SyncFromTransform() {
  std::uint64_t version = transform().worldVersion();
  if (version == syncedVersion_) return false;
  syncedVersion_ = version;
  Affine m = transform().localToWorld();
  // A new scale or followed size changes the fixtures themselves, which moving the body cannot do,
  // so the caller has to rebuild.
  if (!NearlyEqual(ScaleOf(m), builtScale_) || FollowedSize() != builtSize_) return true;
  if (!ownBody_) return false;
  b2Vec2 p = ownBody_->GetPosition();
  float angle = polygon::AngleOf(m);
  if (std::fabs(m.tx - p.x) > kMoveTolerance || std::fabs(m.ty - p.y) > kMoveTolerance ||
      std::fabs(angle - ownBody_->GetAngle()) > kMoveTolerance) {
    ownBody_->SetTransform({m.tx, m.ty}, angle);
  }
  return false;
}

void Collider2D::CreateFixtures(b2Body& body) {
  LocalShape s;
  GetLocalShape(s);
  Affine m = transform().localToWorld();
  Affine toBody = polygon::BodyFrameInverse(m) * m;
  if (s.isCircle) {
    b2CircleShape circle;
    Vec2 c = toBody.Apply(s.center);
    Vec2 scale = ScaleOf(m);
    circle.m_p.Set(c.x, c.y);
    // A Box2D circle cannot be an ellipse, so the larger scale wins: radius 0.5 at scale (2, 3)
    // becomes 1.5.
    circle.m_radius = s.radius * std::max(scale.x, scale.y);
    if (circle.m_radius <= 0) {
      Log::Warning("Collider2D on '", gameObject().name(), "': circle of no radius ignored");
      return;
    }
    AddFixture(body, circle);
    return;
  }
  std::vector<Vec2> pts;
  ShapeToPolygon(s, toBody, pts);
  if (pts.size() < 3 || std::fabs(polygon::SignedArea(pts)) < kMinArea) {
    Log::Warning("Collider2D on '", gameObject().name(), "': polygon of ", pts.size(),
                 " points and no area ignored");
    return;
  }
  // A Box2D polygon must be convex and within b2_maxPolygonVertices; any other outline is cut into
  // triangles, and slivers under kMinArea are dropped.
  if (pts.size() <= b2_maxPolygonVertices && polygon::IsConvex(pts)) {
    AddPolygon(body, pts.data(), pts.size());
    return;
  }
  for (const auto& tri : polygon::Triangulate(pts)) {
    if (std::fabs(polygon::SignedArea({tri[0], tri[1], tri[2]})) >= kMinArea) {
      AddPolygon(body, tri.data(), 3);
    }
  }
}

void Collider2D::AddPolygon(b2Body& body, const Vec2* pts, std::size_t count) {
  b2Vec2 v[b2_maxPolygonVertices];
  for (std::size_t i = 0; i < count; ++i) v[i].Set(pts[i].x, pts[i].y);
  b2PolygonShape poly;
  poly.Set(v, static_cast<int32>(count));
  AddFixture(body, poly);
}

b2Fixture* Collider2D::AddFixture(b2Body& body, const b2Shape& shape) {
  b2FixtureDef def;
  def.shape = &shape;
  def.isSensor = trigger_;
  def.density = 1;
  def.friction = material_.friction;
  def.restitution = material_.bounciness;
  def.restitutionThreshold = 0;
  def.filter.categoryBits = category_;
  def.filter.maskBits = mask_;
  if (rigidbody_ && rigidbody_->isBouncingBall()) {
    // Under Box2D's default mixing, friction 0 gives a contact no friction and restitution 1 lets
    // no softer surface dull the bounce. Clearing the ball bit from the mask keeps balls from
    // colliding with each other.
    def.friction = 0;
    def.restitution = 1;
    def.filter.categoryBits = kLayerBall;
    def.filter.maskBits = mask_ & static_cast<std::uint16_t>(~kLayerBall);
  }
  def.userData.pointer = reinterpret_cast<std::uintptr_t>(this);
  fixtures_.push_back(world()->CreateFixture(body, def));
  return fixtures_.back();
}

void Collider2D::DestroyFixture(b2Fixture* fixture) {
  auto it = std::find(fixtures_.begin(), fixtures_.end(), fixture);
  if (it == fixtures_.end()) return;
  fixtures_.erase(it);
  world()->DestroyFixture(fixture);
}

void Collider2D::ShapeChanged() {
  // A merged collider has no fixtures of its own, so its composite is told instead. A disabled one
  // needs nothing, as OnEnable builds from the current settings.
  if (composite_) {
    composite_->MarkDirty();
  } else if (registered_ || isActiveAndEnabled()) {
    Rebuild();
  }
}

void Collider2D::SetTrigger(bool on) {
  if (trigger_ == on) return;
  trigger_ = on;
  ShapeChanged();
}

void Collider2D::SetOffset(Vec2 offset) {
  if (offset_ == offset) return;
  offset_ = offset;
  ShapeChanged();
}

void Collider2D::SetCategory(std::uint16_t bits) {
  category_ = bits;
  ShapeChanged();
}

void Collider2D::SetMask(std::uint16_t bits) {
  mask_ = bits;
  ShapeChanged();
}

void Collider2D::SetMaterial(const PhysicsMaterial2D& m) {
  material_ = m;
  ShapeChanged();
}

void Collider2D::SetUsedByComposite(bool on) {
  if (usedByComposite_ == on) return;
  usedByComposite_ = on;
  // Goes straight to Rebuild, because ShapeChanged would only mark the old composite dirty and
  // never leave it.
  if (registered_ || composite_ || isActiveAndEnabled()) Rebuild();
}

void Collider2D::GetWorldPolygon(std::vector<Vec2>& out) const {
  GetPolygonIn(transform().localToWorld(), out);
}

void Collider2D::GetPolygonIn(const Affine& localToTarget, std::vector<Vec2>& out) const {
  LocalShape s;
  GetLocalShape(s);
  ShapeToPolygon(s, localToTarget, out);
}

// Corners 0, 4, 8 and 12 of a circle's 16 lie on its local axes, so an unrotated circle gets its
// full width and height, within rounding.
Rect Collider2D::bounds() const {
  std::vector<Vec2> pts;
  GetWorldPolygon(pts);
  return Rect::Enclosing(pts);
}

}  // namespace engine
