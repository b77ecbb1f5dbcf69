#include "engine/physics/composite_collider2d.h"

#include <algorithm>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/physics/outline_builder.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/polygon_math.h"

namespace engine {

CompositeCollider2D::~CompositeCollider2D() {
  ReleaseMembers();
}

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
  joined_.push_back(&c);
  dirty_ = true;
}

void CompositeCollider2D::RemoveMember(Collider2D& c) {
  auto it = std::find(members_.begin(), members_.end(), &c);
  if (it == members_.end()) return;
  members_.erase(it);
  dirty_ = true;
}

void CompositeCollider2D::CollectMemberPolygons() {
  // A member whose transform and shape are as last built keeps its polygon: one brick
  // leaving or joining measures only that brick. Members keep their order, so the last
  // build's list is walked alongside.
  bool reuse = !shapesChanged_ && builtFrameVersion_ == transform().worldVersion();
  std::vector<std::vector<Vec2>> polygons(members_.size());
  std::vector<Rect> bounds(members_.size());
  std::vector<std::uint64_t> versions(members_.size());
  Affine frame = polygon::BodyFrameInverse(transform().localToWorld());
  std::size_t next = 0;
  for (std::size_t i = 0; i < members_.size(); ++i) {
    Collider2D& m = *members_[i];
    versions[i] = m.transform().worldVersion();
    std::size_t k = next;
    while (reuse && k < builtMembers_.size() && builtMembers_[k].Get() != &m) ++k;
    bool joined = std::find(joined_.begin(), joined_.end(), &m) != joined_.end();
    if (reuse && k < builtMembers_.size() && !joined && memberVersions_[k] == versions[i]) {
      polygons[i] = std::move(memberPolygons_[k]);
      bounds[i] = memberBounds_[k];
      next = k + 1;
      continue;
    }
    m.GetPolygonIn(frame * m.transform().localToWorld(), polygons[i]);
    bounds[i] = Rect::Enclosing(polygons[i]);
  }
  joined_.clear();
  memberPolygons_ = std::move(polygons);
  memberBounds_ = std::move(bounds);
  IndexMemberBounds();
  memberVersions_ = std::move(versions);
  builtMembers_.assign(members_.begin(), members_.end());
  builtFrameVersion_ = frameVersion_ = transform().worldVersion();
  shapesChanged_ = false;
}

void CompositeCollider2D::IndexMemberBounds() {
  // Grown by more than MemberAt's reach, so that no rounding of the grown edges can leave
  // out a member its own test would take.
  const float grow = 2 * kMemberTolerance;
  std::vector<Rect> near(memberBounds_.size());
  for (std::size_t i = 0; i < near.size(); ++i) {
    const Rect& b = memberBounds_[i];
    near[i] = {b.x - grow, b.y - grow, b.width + 2 * grow, b.height + 2 * grow};
  }
  nearBounds_.Build(near, std::vector<std::uint8_t>(near.size(), 1));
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
    members_[i]->GetPolygonIn(frame * members_[i]->transform().localToWorld(), now);
    const std::vector<Vec2>& was = memberPolygons_[i];
    if (now.size() != was.size()) return true;
    for (std::size_t k = 0; k < now.size(); ++k) {
      if (Vec2::Distance(now[k], was[k]) > 1e-5f) return true;
    }
    // Moved by less than the tolerance: the built polygon stands for this version too.
    memberVersions_[i] = version;
  }
  return false;
}

bool CompositeCollider2D::RebuildIfNeeded(bool checkMoved) {
  b2Body* body = attachedBody();
  if (!body) return false;
  if (!dirty_ && !(checkMoved && MembersMoved())) return false;
  UpdateOutline(*body);
  return true;
}

void CompositeCollider2D::CreateFixtures(b2Body& body) {
  // A fresh build: none of the edges exist any more.
  edges_.clear();
  loops_.clear();
  UpdateOutline(body);
}

void CompositeCollider2D::UpdateOutline(b2Body& body) {
  CollectMemberPolygons();
  loops_ = OutlineBuilder::Union(memberPolygons_);
  // Each edge of a loop is a one-sided fixture that knows its neighbours, which collides
  // exactly like the same edge of a chain loop. An edge the change did not touch (same
  // corners, same neighbours) stays: no broad-phase churn, and a ball against it sees no
  // new contact.
  if (fixtures().size() != edges_.size()) edges_.clear();  // torn down meanwhile
  std::sort(edges_.begin(), edges_.end(),
            [](const Edge& a, const Edge& b) { return a.key < b.key; });
  std::vector<Edge> next;
  std::vector<std::size_t> missing;  // indexes into next
  for (const auto& loop : loops_) {
    const std::size_t n = loop.size();
    for (std::size_t k = 0; k < n; ++k) {
      Vec2 v0 = loop[(k + n - 1) % n], v1 = loop[k], v2 = loop[(k + 1) % n], v3 = loop[(k + 2) % n];
      Edge e{{v0.x, v0.y, v1.x, v1.y, v2.x, v2.y, v3.x, v3.y}, nullptr};
      auto it = std::lower_bound(edges_.begin(), edges_.end(), e,
                                 [](const Edge& a, const Edge& b) { return a.key < b.key; });
      if (it != edges_.end() && it->key == e.key && it->fixture) {
        e.fixture = it->fixture;
        it->fixture = nullptr;
      } else {
        missing.push_back(next.size());
      }
      next.push_back(e);
    }
  }
  if (missing.size() == next.size()) {
    DestroyFixtures();
  } else {
    for (const Edge& old : edges_) {
      if (old.fixture) DestroyFixture(old.fixture);
    }
  }
  for (std::size_t i : missing) {
    const auto& k = next[i].key;
    b2EdgeShape edge;
    edge.SetOneSided({k[0], k[1]}, {k[2], k[3]}, {k[4], k[5]}, {k[6], k[7]});
    next[i].fixture = AddFixture(body, edge);
  }
  edges_ = std::move(next);
  dirty_ = false;
}

Collider2D* CompositeCollider2D::MemberAt(Vec2 worldPoint, float tolerance) const {
  Vec2 p = polygon::BodyFrameInverse(transform().localToWorld()).Apply(worldPoint);
  Collider2D* best = nullptr;
  float bestDistance = tolerance;
  auto consider = [&](std::size_t i) {
    const Rect& box = memberBounds_[i];
    if (p.x < box.x - bestDistance || p.y < box.y - bestDistance ||
        p.x > box.x + box.width + bestDistance || p.y > box.y + box.height + bestDistance) {
      return;
    }
    Collider2D* member = builtMembers_[i].Get();
    if (!member) return;
    float d = polygon::DistanceTo(memberPolygons_[i], p);
    if (d < bestDistance || (d == 0 && !best)) {
      bestDistance = d;
      best = member;
    }
  };
  // The grid lists a cell's members in their order, so the nearest found first wins as in
  // the walk over them all; those it leaves out lie beyond the reach.
  if (tolerance <= kMemberTolerance && !nearBounds_.empty()) {
    candidates_.clear();
    nearBounds_.Candidates(p, candidates_);
    for (std::uint32_t i : candidates_) consider(i);
    return best;
  }
  for (std::size_t i = 0; i < memberPolygons_.size(); ++i) consider(i);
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
