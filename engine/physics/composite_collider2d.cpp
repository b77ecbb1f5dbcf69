#include "engine/physics/composite_collider2d.h"

#include <algorithm>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/physics/outline_builder.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/polygon_math.h"

namespace engine {

namespace {
Rect BoundsOf(const std::vector<Vec2>& pts) {
  if (pts.empty()) return {};
  Vec2 lo = pts[0], hi = pts[0];
  for (Vec2 p : pts) {
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}
}  // namespace

CompositeCollider2D::~CompositeCollider2D() { ReleaseMembers(); }

void CompositeCollider2D::GetLocalShape(LocalShape& out) const {
  out.isCircle = false;
  out.points.clear();
}

void CompositeCollider2D::OnEnable() {
  world()->Add(*this);
  Collider2D::OnEnable();
  // Colliders below that were enabled first stand alone until now.
  std::vector<Collider2D*> below;
  gameObject().GetComponentsInChildren<Collider2D>(below);
  for (Collider2D* c : below) {
    if (c != this && c->usedByComposite() && c->composite() != this) c->Rebuild();
  }
}

void CompositeCollider2D::OnDisable() {
  Collider2D::OnDisable();
  ReleaseMembers();
  world()->Remove(*this);
}

void CompositeCollider2D::ReleaseMembers() {
  std::vector<Collider2D*> members = std::move(members_);
  members_.clear();
  // Each member tears down (it leaves through RemoveMember, now a no-op) and stands alone
  // or joins another composite.
  for (Collider2D* m : members) m->Rebuild();
  dirty_ = true;
}

void CompositeCollider2D::AddMember(Collider2D& c) {
  members_.push_back(&c);
  dirty_ = true;
}

void CompositeCollider2D::RemoveMember(Collider2D& c) {
  auto it = std::find(members_.begin(), members_.end(), &c);
  if (it == members_.end()) return;
  members_.erase(it);
  dirty_ = true;
}

void CompositeCollider2D::CollectMemberPolygons(std::vector<std::vector<Vec2>>& out) {
  Affine frame = polygon::BodyFrameInverse(transform().localToWorld());
  out.resize(members_.size());
  builtMembers_.assign(members_.begin(), members_.end());
  memberBounds_.resize(members_.size());
  memberVersions_.resize(members_.size());
  frameVersion_ = transform().worldVersion();
  for (std::size_t i = 0; i < members_.size(); ++i) {
    members_[i]->GetPolygonIn(frame * members_[i]->transform().localToWorld(), out[i]);
    memberBounds_[i] = BoundsOf(out[i]);
    memberVersions_[i] = members_[i]->transform().worldVersion();
  }
}

bool CompositeCollider2D::MembersMoved() {
  if (memberPolygons_.size() != members_.size()) return true;
  // Versions say which transforms changed at all; only those are measured again.
  std::uint64_t frameVersion = transform().worldVersion();
  bool frameChanged = frameVersion != frameVersion_;
  frameVersion_ = frameVersion;
  Affine frame = polygon::BodyFrameInverse(transform().localToWorld());
  std::vector<Vec2>& now = scratch_;
  for (std::size_t i = 0; i < members_.size(); ++i) {
    if (builtMembers_[i].Get() != members_[i]) return true;
    std::uint64_t version = members_[i]->transform().worldVersion();
    if (!frameChanged && version == memberVersions_[i]) continue;
    memberVersions_[i] = version;
    members_[i]->GetPolygonIn(frame * members_[i]->transform().localToWorld(), now);
    const std::vector<Vec2>& was = memberPolygons_[i];
    if (now.size() != was.size()) return true;
    for (std::size_t k = 0; k < now.size(); ++k) {
      if (Vec2::Distance(now[k], was[k]) > 1e-5f) return true;
    }
  }
  return false;
}

bool CompositeCollider2D::RebuildIfNeeded(bool checkMoved) {
  b2Body* body = attachedBody();
  if (!body) return false;
  if (!dirty_ && !(checkMoved && MembersMoved())) return false;
  DestroyFixtures();
  CreateFixtures(*body);
  return true;
}

void CompositeCollider2D::CreateFixtures(b2Body& body) {
  CollectMemberPolygons(memberPolygons_);
  loops_ = OutlineBuilder::Union(memberPolygons_);
  std::vector<b2Vec2> v;
  for (const auto& loop : loops_) {
    v.resize(loop.size());
    for (std::size_t i = 0; i < loop.size(); ++i) v[i].Set(loop[i].x, loop[i].y);
    b2ChainShape chain;
    chain.CreateLoop(v.data(), static_cast<int32>(v.size()));
    AddFixture(body, chain);
  }
  dirty_ = false;
}

Collider2D* CompositeCollider2D::MemberAt(Vec2 worldPoint, float tolerance) const {
  Vec2 p = polygon::BodyFrameInverse(transform().localToWorld()).Apply(worldPoint);
  Collider2D* best = nullptr;
  float bestDistance = tolerance;
  for (std::size_t i = 0; i < memberPolygons_.size(); ++i) {
    const Rect& box = memberBounds_[i];
    if (p.x < box.x - bestDistance || p.y < box.y - bestDistance ||
        p.x > box.x + box.width + bestDistance || p.y > box.y + box.height + bestDistance) {
      continue;
    }
    Collider2D* member = builtMembers_[i].Get();
    if (!member) continue;
    float d = polygon::DistanceTo(memberPolygons_[i], p);
    if (d < bestDistance || (d == 0 && !best)) {
      bestDistance = d;
      best = member;
    }
  }
  return best;
}

std::vector<std::vector<Vec2>> CompositeCollider2D::outline() {
  RebuildIfNeeded(false);
  Affine toWorld = polygon::BodyFrameInverse(transform().localToWorld()).Inverse();
  std::vector<std::vector<Vec2>> out = loops_;
  for (auto& loop : out) {
    for (Vec2& p : loop) p = toWorld.Apply(p);
  }
  return out;
}

}  // namespace engine
