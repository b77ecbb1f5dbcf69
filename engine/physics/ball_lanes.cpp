/*
 * Spreads balls over the main Box2D world and a limited number of lane worlds, each with copies of
 * the mirrored bodies, so balls in different worlds do not collide with one another. CreateBall
 * picks the world and ballLane_ remembers it for DestroyBall. The main bodies lead: Sync carries
 * their state to the copies, and should come before Step so that lane balls meet them in the right
 * place. Copy k of a mirrored body belongs to lane k.
 */
#include "engine/physics/ball_lanes.h"

#include <algorithm>

namespace engine {

namespace {
// A dynamic body is copied as kinematic, so lane balls cannot push the copy away from its
// original.
b2BodyType CopyType(b2BodyType main) {
  return main == b2_staticBody ? b2_staticBody : b2_kinematicBody;
}

// The shape is borrowed, which is enough because CreateFixture clones it. The user data is shared
// with the main fixture, so contacts in a lane lead to the same object.
b2FixtureDef DefOf(const b2Fixture& f) {
  b2FixtureDef def;
  def.shape = f.GetShape();
  def.userData = const_cast<b2Fixture&>(f).GetUserData();
  def.friction = f.GetFriction();
  def.restitution = f.GetRestitution();
  def.restitutionThreshold = f.GetRestitutionThreshold();
  def.density = f.GetDensity();
  def.isSensor = f.IsSensor();
  def.filter = f.GetFilterData();
  return def;
}
}  // namespace

// A ballsPerLane of zero counts as one, or no world would ever have room.
BallLanes::BallLanes(b2World& main, b2ContactListener& listener, std::size_t maxLanes,
                     std::size_t ballsPerLane)
    : main_(main),
      listener_(listener),
      maxLanes_(maxLanes),
      ballsPerLane_(std::max<std::size_t>(ballsPerLane, 1)) {}

BallLanes::~BallLanes() {
  for (Lane& lane : lanes_) lane.world->SetContactListener(nullptr);
}

b2Body* BallLanes::CopyInto(b2World& world, b2Body& main) {
  b2BodyDef def;
  def.type = CopyType(main.GetType());
  def.position = main.GetPosition();
  def.angle = main.GetAngle();
  def.enabled = main.IsEnabled();
  if (def.type == b2_kinematicBody) {
    def.linearVelocity = main.GetLinearVelocity();
    def.angularVelocity = main.GetAngularVelocity();
  }
  b2Body* copy = world.CreateBody(&def);
  // The body lists its fixtures newest first; the copy makes them oldest first, like the main.
  std::vector<b2Fixture*> list;
  for (b2Fixture* f = main.GetFixtureList(); f; f = f->GetNext()) list.push_back(f);
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    b2FixtureDef fd = DefOf(**it);
    // Recorded under the main fixture so that UnmirrorFixture can find the copies.
    fixtures_[*it].push_back(copy->CreateFixture(&fd));
  }
  return copy;
}

void BallLanes::OpenLane() {
  Lane& lane = lanes_.emplace_back();
  lane.world = std::make_unique<b2World>(gravity_);
  lane.world->SetContactListener(&listener_);
  for (Mirrored& m : mirrored_) {
    // Appending here keeps the copies in lane order.
    m.copies.push_back(CopyInto(*lane.world, *m.main));
    m.synced.valid = false;
  }
}

// Fills the main world first, then the first lane with room, then a new lane; once all are full,
// the emptiest world takes the ball. With 10 per lane and two lanes, balls 1 to 10 go to main, 11
// to 20 and 21 to 30 to the lanes. Ball 31 goes to main, which wins ties, and ball 32 to the first
// lane.
b2Body* BallLanes::CreateBall(const b2BodyDef& def) {
  if (mainBalls_ < ballsPerLane_ || maxLanes_ == 0) {
    b2Body* body = main_.CreateBody(&def);
    ++mainBalls_;
    ballLane_[body] = kMainWorld;
    return body;
  }
  auto open = std::find_if(lanes_.begin(), lanes_.end(),
                           [&](const Lane& l) { return l.balls < ballsPerLane_; });
  if (open == lanes_.end() && lanes_.size() < maxLanes_) {
    OpenLane();
    open = lanes_.end() - 1;
  } else if (open == lanes_.end()) {
    open = std::min_element(lanes_.begin(), lanes_.end(),
                            [](const Lane& a, const Lane& b) { return a.balls < b.balls; });
    // end() stands for the main world from here on.
    if (mainBalls_ <= open->balls) open = lanes_.end();
  }
  if (open == lanes_.end()) {
    b2Body* body = main_.CreateBody(&def);
    ++mainBalls_;
    ballLane_[body] = kMainWorld;
    return body;
  }
  b2Body* body = open->world->CreateBody(&def);
  ++open->balls;
  // An index stays right when lanes_ grows.
  ballLane_[body] = static_cast<std::size_t>(open - lanes_.begin());
  return body;
}

// A body that was not made by CreateBall is left alone and gives false.
bool BallLanes::DestroyBall(b2Body* body) {
  auto it = ballLane_.find(body);
  if (it == ballLane_.end()) return false;
  std::size_t lane = it->second;
  // Box2D may reuse the address for a later body, so the entry must not linger.
  ballLane_.erase(it);
  if (lane == kMainWorld) {
    --mainBalls_;
    main_.DestroyBody(body);
  } else {
    --lanes_[lane].balls;
    lanes_[lane].world->DestroyBody(body);
  }
  return true;
}

void BallLanes::Mirror(b2Body& main) {
  // Taken before the append, so the size is the new entry's index. The body must not be mirrored
  // already, as the map holds one index per body.
  mirroredIndex_[&main] = mirrored_.size();
  Mirrored& m = mirrored_.emplace_back(Mirrored{&main, {}, {}});
  for (Lane& lane : lanes_) m.copies.push_back(CopyInto(*lane.world, main));
}

void BallLanes::Unmirror(b2Body& main) {
  auto it = mirroredIndex_.find(&main);
  if (it == mirroredIndex_.end()) return;
  std::size_t i = it->second;
  mirroredIndex_.erase(it);
  // Reads the main body's fixtures, so the body must still be alive and have them.
  for (b2Fixture* f = main.GetFixtureList(); f; f = f->GetNext()) fixtures_.erase(f);
  // The copies take their fixtures along.
  for (std::size_t k = 0; k < mirrored_[i].copies.size(); ++k) {
    lanes_[k].world->DestroyBody(mirrored_[i].copies[k]);
  }
  // The last entry fills the gap, which spares shifting the rest; its index has to follow.
  // Removing entry 1 of 4 moves entry 3 to 1.
  if (i + 1 != mirrored_.size()) {
    mirrored_[i] = std::move(mirrored_.back());
    mirroredIndex_[mirrored_[i].main] = i;
  }
  mirrored_.pop_back();
}

void BallLanes::MirrorFixture(b2Fixture& main, const b2FixtureDef& def) {
  auto it = mirroredIndex_.find(main.GetBody());
  // With no lanes there is nothing to record: OpenLane later copies whatever fixtures the body has
  // by then.
  if (it == mirroredIndex_.end() || lanes_.empty()) return;
  std::vector<b2Fixture*>& copies = fixtures_[&main];
  for (b2Body* copy : mirrored_[it->second].copies) copies.push_back(copy->CreateFixture(&def));
}

void BallLanes::UnmirrorFixture(b2Fixture& main) {
  auto it = fixtures_.find(&main);
  if (it == fixtures_.end()) return;
  for (b2Fixture* copy : it->second) copy->GetBody()->DestroyFixture(copy);
  fixtures_.erase(it);
}

void BallLanes::Sync() {
  if (lanes_.empty()) return;
  for (Mirrored& m : mirrored_) {
    const b2Body& main = *m.main;
    b2Vec2 p = main.GetPosition();
    float angle = main.GetAngle();
    b2BodyType type = CopyType(main.GetType());
    bool enabled = main.IsEnabled();
    b2Vec2 v = main.GetLinearVelocity();
    float w = main.GetAngularVelocity();
    // A kinematic copy that moves is stepped by its lane; it is looked at every time.
    const bool still = type == b2_staticBody || (v == b2Vec2_zero && w == 0);
    const Synced now{p, angle, type, enabled, true};
    // A body at rest that matches its last synced state costs no look at its copies.
    if (still && m.synced == now) continue;
    for (b2Body* copy : m.copies) {
      // The type comes first because Box2D ignores velocities set on a static body. Values are
      // compared before they are set, since changing type or enabled state drops contacts and
      // SetTransform updates the broad phase.
      if (copy->GetType() != type) copy->SetType(type);
      if (copy->IsEnabled() != enabled) copy->SetEnabled(enabled);
      if (copy->GetPosition() != p || copy->GetAngle() != angle) copy->SetTransform(p, angle);
      if (type == b2_kinematicBody) {
        if (copy->GetLinearVelocity() != v) copy->SetLinearVelocity(v);
        if (copy->GetAngularVelocity() != w) copy->SetAngularVelocity(w);
      }
    }
    // A moving body leaves an invalid record, so once it stops it is compared again and any drift
    // from the lane's own stepping is corrected.
    m.synced = still ? now : Synced{};
  }
}

// main_ is not stepped here. In an empty lane a moving copy stays put, and the next Sync brings it
// into place.
void BallLanes::Step(float dt, int velocityIterations, int positionIterations) {
  for (Lane& lane : lanes_) {
    // A lane without balls has nothing that moves against its copies; its step only takes
    // in their new fixtures.
    lane.world->Step(lane.balls > 0 ? dt : 0, velocityIterations, positionIterations);
  }
}

void BallLanes::SetGravity(b2Vec2 g) {
  // Kept for lanes opened later.
  gravity_ = g;
  for (Lane& lane : lanes_) lane.world->SetGravity(g);
}

// Box2D worlds refuse to create or destroy bodies while locked in a step. This answers for the
// lanes alone, not for main_.
bool BallLanes::IsLocked() const {
  return std::any_of(lanes_.begin(), lanes_.end(),
                     [](const Lane& l) { return l.world->IsLocked(); });
}

}  // namespace engine
