/*
 * Ties a component to a Box2D body that EnsureBody creates on first need and DestroyBody takes
 * down. Settings live in the component's fields, so they can be changed without a body and are
 * read when one is made. SyncFromTransform carries moves of the transform to the body, and
 * SyncToTransform carries the body's motion back. Both share syncedVersion_, which keeps a
 * write-back from being taken for a move made by the game.
 */
#include "engine/physics/rigidbody2d.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/polygon_math.h"

namespace engine {

namespace {
constexpr float kRadToDeg = 57.2957795f;
// Transform and body may differ by float round-off after a write-back; only a real move of
// the transform teleports the body.
constexpr float kMoveTolerance = 1e-5f;
// In radians, like the body angle it is compared with.
constexpr float kTurnTolerance = 1e-5f;

b2BodyType ToBox2D(RigidbodyType2D t) {
  switch (t) {
    case RigidbodyType2D::Kinematic:
      return b2_kinematicBody;
    case RigidbodyType2D::Static:
      return b2_staticBody;
    default:
      return b2_dynamicBody;
  }
}
}  // namespace

Rigidbody2D::~Rigidbody2D() {
  DestroyBody();
}

bool Rigidbody2D::ShouldBeEnabled() const {
  return simulated_ && isActiveAndEnabled();
}

// Later calls return the existing body without reading the transform again. On creation, body_ is
// set before the colliders are adopted, so a nested call returns that body instead of making a
// second one.
b2Body& Rigidbody2D::EnsureBody() {
  if (body_) return *body_;
  world_ = &engine().Get<Physics2D>().world();
  Affine m = transform().localToWorld();
  b2BodyDef def;
  def.type = ToBox2D(type_);
  def.position.Set(m.tx, m.ty);
  def.angle = polygon::AngleOf(m);
  def.linearVelocity.Set(pendingVelocity_.x, pendingVelocity_.y);
  def.gravityScale = gravityScale_;
  def.fixedRotation = fixedRotation_;
  def.bullet = bullet_;
  def.allowSleep = !ball_;
  def.enabled = ShouldBeEnabled();
  // Lets code that holds only the Box2D body find its component.
  def.userData.pointer = reinterpret_cast<std::uintptr_t>(this);
  body_ = world_->CreateBody(def, ball_);
  world_->Add(*this);
  UpdateMass();
  AdoptColliders();
  return *body_;
}

void Rigidbody2D::AdoptColliders() {
  // Colliders added before this component stand on bodies of their own until now.
  GameObject& go = gameObject();
  for (std::size_t i = 0; i < go.componentCount(); ++i) {
    auto* c = dynamic_cast<Collider2D*>(go.component(i));
    // Only registered colliders without a rigidbody are rebuilt; the others are left as they are.
    if (c && c->isRegistered() && !c->attachedRigidbody()) c->Rebuild();
  }
}

void Rigidbody2D::DestroyBody() {
  if (!body_) return;
  // Colliders let go of their fixtures first: the body takes them along.
  std::vector<Collider2D*> attached = colliders_;
  // Walks a copy because colliders_ is cleared below, while the same colliders are needed again
  // after the body is gone.
  for (Collider2D* c : attached) c->ForgetBody();
  colliders_.clear();
  world_->Remove(*this);
  world_->DestroyBody(body_);
  // Cleared before the rebuilds, so body() cannot hand out the destroyed body while they run. It
  // also makes a second DestroyBody, as from the destructor after OnDestroy, return at once.
  body_ = nullptr;
  // Colliders that live on stand alone from now on.
  for (Collider2D* c : attached) c->Rebuild();
}

void Rigidbody2D::Awake() {
  EnsureBody();
}

void Rigidbody2D::OnEnable() {
  b2Body& b = EnsureBody();
  Affine m = transform().localToWorld();
  // The transform may have moved while the component was disabled, and an existing body still
  // stands at its old place.
  b.SetTransform({m.tx, m.ty}, polygon::AngleOf(m));
  b.SetEnabled(ShouldBeEnabled());
  world_->SyncAllNextStep();
}

void Rigidbody2D::OnDisable() {
  if (body_) body_->SetEnabled(false);
}

void Rigidbody2D::OnDestroy() {
  DestroyBody();
}

// Attaching the same collider twice keeps one entry.
void Rigidbody2D::AttachCollider(Collider2D& c) {
  if (std::find(colliders_.begin(), colliders_.end(), &c) == colliders_.end())
    colliders_.push_back(&c);
}

void Rigidbody2D::DetachCollider(Collider2D& c) {
  colliders_.erase(std::remove(colliders_.begin(), colliders_.end(), &c), colliders_.end());
  UpdateMass();
}

// Lets Box2D work out mass and inertia from the fixtures, then scales both to the wanted mass.
// Fixtures of mass 4 and inertia 2 with mass_ 1 give a scale of 0.25 and an inertia of 0.5; the
// centre of mass stays as computed. It has to run again whenever the fixtures change.
void Rigidbody2D::UpdateMass() {
  if (!body_ || type_ != RigidbodyType2D::Dynamic) return;
  body_->ResetMassData();
  b2MassData md;
  body_->GetMassData(&md);
  float scale = md.mass > 0 ? mass_ / md.mass : 0;
  md.mass = mass_;
  md.I *= scale;
  body_->SetMassData(&md);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
  type_ = type;
  if (!body_) return;
  body_->SetType(ToBox2D(type));
  // Box2D recomputes the mass from the fixtures when the type changes, so the set mass must be put
  // back.
  UpdateMass();
}

Vec2 Rigidbody2D::velocity() const {
  if (!body_) return pendingVelocity_;
  b2Vec2 v = body_->GetLinearVelocity();
  return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vec2 v) {
  // A zero velocity also sets the kept speed to 0, which suspends speed keeping in SyncToTransform
  // until a non-zero velocity is set.
  keptSpeed_ = v.Length();
  pendingVelocity_ = v;
  if (body_) body_->SetLinearVelocity({v.x, v.y});
}

Vec2 Rigidbody2D::position() const {
  if (!body_) return transform().position();
  b2Vec2 p = body_->GetPosition();
  return {p.x, p.y};
}

void Rigidbody2D::AddForce(Vec2 force) {
  // Without a body the force is dropped, not stored; the last argument wakes a sleeping body.
  if (body_) body_->ApplyForceToCenter({force.x, force.y}, true);
}

// Pushes all the stored switches to the body, so each setter just changes its field and calls
// this. Without a body the fields wait for EnsureBody.
void Rigidbody2D::ApplySettings() {
  if (!body_) return;
  body_->SetGravityScale(gravityScale_);
  body_->SetFixedRotation(fixedRotation_);
  body_->SetBullet(bullet_);
  body_->SetSleepingAllowed(!ball_);
  body_->SetEnabled(ShouldBeEnabled());
  world_->SyncAllNextStep();
}

void Rigidbody2D::SetGravityScale(float scale) {
  gravityScale_ = scale;
  ApplySettings();
}

void Rigidbody2D::SetFixedRotation(bool on) {
  fixedRotation_ = on;
  ApplySettings();
}

void Rigidbody2D::SetBullet(bool on) {
  bullet_ = on;
  ApplySettings();
}

void Rigidbody2D::SetSimulated(bool on) {
  simulated_ = on;
  ApplySettings();
}

void Rigidbody2D::SetMass(float mass) {
  // Zero, negative and NaN masses become 1.
  mass_ = mass > 0 ? mass : 1;
  UpdateMass();
}

void Rigidbody2D::SetBouncingBall(bool on) {
  if (ball_ == on) return;
  ball_ = on;
  if (on) {
    gravityScale_ = 0;
    fixedRotation_ = true;
    keepSpeed_ = true;
    SetBodyType(RigidbodyType2D::Dynamic);
  }
  if (body_) {
    // Balls fly in lanes of their own (see BallLanes): the body moves there, or back.
    pendingVelocity_ = velocity();
    // The velocity is saved just above because the new body starts from pendingVelocity_; its
    // position and angle come from the transform.
    DestroyBody();
    EnsureBody();
  }
  ApplySettings();
  // Filters and materials of the colliders change with the role.
  std::vector<Collider2D*> attached = colliders_;
  for (Collider2D* c : attached) c->Rebuild();
}

void Rigidbody2D::SyncFromTransform() {
  if (!body_) return;
  // Read also while switched off: the next change of a transform read here is counted.
  std::uint64_t version = transform().worldVersion();
  if (!body_->IsEnabled() || version == syncedVersion_) return;
  syncedVersion_ = version;
  Affine m = transform().localToWorld();
  b2Vec2 p = body_->GetPosition();
  float angle = polygon::AngleOf(m);
  bool moved = std::fabs(m.tx - p.x) > kMoveTolerance || std::fabs(m.ty - p.y) > kMoveTolerance;
  // Body angles run on past a turn; transform angles wrap.
  bool turned = std::fabs(std::remainder(angle - body_->GetAngle(), 2 * b2_pi)) > kTurnTolerance;
  // A body at 7.0 rad and a transform at about 0.717 differ by one full turn, so the remainder is
  // near 0 and the body is left alone.
  if (moved || turned) body_->SetTransform({m.tx, m.ty}, angle);
}

bool Rigidbody2D::SyncToTransform() {
  if (!body_ || !body_->IsEnabled() || type_ == RigidbodyType2D::Static) return false;
  if (keepSpeed_ && keptSpeed_ > 0 && type_ == RigidbodyType2D::Dynamic) {
    b2Vec2 v = body_->GetLinearVelocity();
    float len = v.Length();
    // With a kept speed of 10, a step that leaves (3, 4), of length 5, is scaled by 2 to (6, 8). A
    // speed near zero has no usable direction and is left alone.
    if (len > 1e-6f && len != keptSpeed_) body_->SetLinearVelocity((keptSpeed_ / len) * v);
  }
  if (!body_->IsAwake()) return false;
  // A kinematic body at rest has nothing to write back.
  if (type_ == RigidbodyType2D::Kinematic && body_->GetLinearVelocity() == b2Vec2_zero &&
      body_->GetAngularVelocity() == 0) {
    return false;
  }
  const std::uint64_t before = transform().worldVersion();
  b2Vec2 p = body_->GetPosition();
  transform().SetPosition({p.x, p.y});
  // With fixed rotation the transform's own rotation is left untouched.
  if (!fixedRotation_) transform().SetRotation(body_->GetAngle() * kRadToDeg);
  // Recorded after the writes, so the next SyncFromTransform sees no change and does not teleport
  // the body to its own rounded position.
  syncedVersion_ = transform().worldVersion();
  for (Collider2D* c : colliders_) {
    // Only colliders on this object are told, with the versions before and after, that the move
    // came from their body.
    if (&c->gameObject() == &gameObject()) c->MovedByItsBody(before, syncedVersion_);
  }
  return syncedVersion_ != before;
}

}  // namespace engine
