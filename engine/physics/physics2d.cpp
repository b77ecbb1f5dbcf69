#include "engine/physics/physics2d.h"

#include <box2d/b2_distance.h>

#include <cmath>
#include <vector>

#include "engine/physics/collider2d.h"
#include "engine/physics/physics_world.h"

namespace engine {

namespace {
// "Unlimited" casts stop this far away: far beyond any board.
constexpr float kFarCast = 1000;

Collider2D* ColliderOf(b2Fixture* f) {
  return reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
}

bool Passes(b2Fixture* f, std::uint32_t layerMask, bool hitTriggers) {
  if (f->IsSensor() && !hitTriggers) return false;
  return (f->GetFilterData().categoryBits & layerMask) != 0 && ColliderOf(f);
}

// In a lane only the balls count: the rest are copies of main-world bodies.
bool IsLaneCopy(const b2Fixture* f, bool inLane) {
  return inLane && f->GetBody()->GetType() != b2_dynamicBody;
}

class FixtureGather : public b2QueryCallback {
 public:
  std::vector<b2Fixture*> found;
  bool inLane = false;
  bool ReportFixture(b2Fixture* f) override {
    if (!IsLaneCopy(f, inLane)) found.push_back(f);
    return true;
  }
};

struct CastRequest {
  b2Vec2 origin;
  b2Vec2 translation;
  b2Vec2 dir;
  b2AABB sweep;
  b2CircleShape circle;
};

// A chain child or a one-sided edge faces one way; a sweep arriving from behind passes
// through.
bool FacesAway(const b2Shape& shape, int child, const b2Transform& xf, b2Vec2 dir) {
  b2EdgeShape edge;
  if (shape.GetType() == b2Shape::e_chain) {
    static_cast<const b2ChainShape&>(shape).GetChildEdge(&edge, child);
  } else if (shape.GetType() == b2Shape::e_edge) {
    edge = static_cast<const b2EdgeShape&>(shape);
    if (!edge.m_oneSided) return false;
  } else {
    return false;
  }
  b2Vec2 e = b2Mul(xf.q, edge.m_vertex2 - edge.m_vertex1);
  b2Vec2 normal(e.y, -e.x);
  return b2Dot(normal, dir) >= 0;
}

// One shape child against the sweep; fills `hit` when it is nearer than hit->fraction.
void CastChild(const CastRequest& r, b2Fixture* f, int child, RaycastHit2D& hit, bool& found) {
  const b2Shape& shape = *f->GetShape();
  const b2Transform& xf = f->GetBody()->GetTransform();
  if (shape.GetChildCount() > 1) {
    b2AABB box;
    shape.ComputeAABB(&box, xf, child);
    if (!b2TestOverlap(box, r.sweep)) return;
  }
  if (FacesAway(shape, child, xf, r.dir)) return;
  b2ShapeCastInput in;
  in.proxyA.Set(&shape, child);
  in.proxyB.Set(&r.circle, 0);
  in.transformA = xf;
  in.transformB.Set(r.origin, 0);
  in.translationB = r.translation;
  b2ShapeCastOutput out;
  // A hit at lambda 0 is a shape the circle already touches (or overlaps, with a zero
  // normal); a normal along the direction is a surface it is leaving. Neither is ahead.
  if (!b2ShapeCast(&out, &in) || out.lambda <= 0 || b2Dot(out.normal, r.dir) >= 0) return;
  if (found && out.lambda >= hit.fraction) return;
  // The reported point sits on the polygon skin; the true surface lies one skin inside.
  b2Vec2 p = out.point;
  if (shape.GetType() != b2Shape::e_circle) p -= b2_polygonRadius * out.normal;
  hit.point = {p.x, p.y};
  hit.normal = {out.normal.x, out.normal.y};
  hit.fraction = out.lambda;
  hit.collider = ColliderOf(f);
  found = true;
}

class RayClosest : public b2RayCastCallback {
 public:
  RayClosest(std::uint32_t mask, bool triggers) : mask_(mask), triggers_(triggers) {}
  float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float fraction) override {
    if (IsLaneCopy(f, inLane) || !Passes(f, mask_, triggers_)) return -1;
    // Later worlds report against the same ray: keep the nearest of all.
    if (found && fraction >= hit.fraction) return hit.fraction;
    hit.point = {p.x, p.y};
    hit.normal = {n.x, n.y};
    hit.fraction = fraction;
    hit.collider = ColliderOf(f);
    found = true;
    return fraction;
  }
  RaycastHit2D hit;
  bool found = false;
  bool inLane = false;

 private:
  std::uint32_t mask_;
  bool triggers_;
};
}  // namespace

Physics2D::Physics2D(Engine& /*engine*/) : world_(std::make_unique<PhysicsWorld>()) {}

Physics2D::~Physics2D() = default;

void Physics2D::OnFixedStep(float dt) {
  world_->Step(dt);
}

void Physics2D::OnShutdown() {
  world_->ClearEvents();
}

Vec2 Physics2D::gravity() const {
  b2Vec2 g = world_->world().GetGravity();
  return {g.x, g.y};
}

void Physics2D::SetGravity(Vec2 g) {
  world_->SetGravity({g.x, g.y});
}

std::optional<RaycastHit2D> Physics2D::CircleCast(Vec2 origin, float radius, Vec2 direction,
                                                  float distance, std::uint32_t layerMask) {
  Vec2 dir = direction.Normalized();
  float length = std::isinf(distance) ? kFarCast : distance;
  if (dir == Vec2{} || !(length > 0) || !(radius > 0)) return std::nullopt;
  world_->RebuildDirtyComposites();
  CastRequest r;
  r.origin.Set(origin.x, origin.y);
  r.dir.Set(dir.x, dir.y);
  r.translation = length * r.dir;
  b2Vec2 end = r.origin + r.translation, pad(radius, radius);
  r.sweep.lowerBound = b2Min(r.origin, end) - pad;
  r.sweep.upperBound = b2Max(r.origin, end) + pad;
  r.circle.m_radius = radius;
  FixtureGather gather;
  world_->world().QueryAABB(&gather, r.sweep);
  gather.inLane = true;
  for (std::size_t i = 0; i < world_->lanes().count(); ++i) {
    world_->lanes().lane(i).QueryAABB(&gather, r.sweep);
  }
  RaycastHit2D hit;
  bool found = false;
  for (b2Fixture* f : gather.found) {
    if (!Passes(f, layerMask, queriesHitTriggers_)) continue;
    for (int child = 0; child < f->GetShape()->GetChildCount(); ++child) {
      CastChild(r, f, child, hit, found);
    }
  }
  if (!found) return std::nullopt;
  hit.distance = hit.fraction * length;
  hit.centroid = origin + dir * hit.distance;
  if (std::isinf(distance)) hit.fraction = 0;
  return hit;
}

std::optional<RaycastHit2D> Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance,
                                               std::uint32_t layerMask) {
  Vec2 dir = direction.Normalized();
  float length = std::isinf(distance) ? kFarCast : distance;
  if (dir == Vec2{} || !(length > 0)) return std::nullopt;
  world_->RebuildDirtyComposites();
  RayClosest ray(layerMask, queriesHitTriggers_);
  b2Vec2 from(origin.x, origin.y), to(origin.x + dir.x * length, origin.y + dir.y * length);
  world_->world().RayCast(&ray, from, to);
  ray.inLane = true;
  for (std::size_t i = 0; i < world_->lanes().count(); ++i) {
    world_->lanes().lane(i).RayCast(&ray, from, to);
  }
  if (!ray.found) return std::nullopt;
  RaycastHit2D hit = ray.hit;
  hit.distance = hit.fraction * length;
  hit.centroid = hit.point;
  if (std::isinf(distance)) hit.fraction = 0;
  return hit;
}

}  // namespace engine
