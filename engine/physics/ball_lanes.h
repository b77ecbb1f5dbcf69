#pragma once

// Engine-internal: the extra worlds bouncing balls fly in. Only engine/physics sources
// include this.

#include <box2d/box2d.h>

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

// Balls never collide with each other, yet in one world the broad phase still pairs up
// every two balls whose boxes overlap and only then throws the pair away; with a few hundred
// balls in flight that is most of a step. So balls are spread over a few lane worlds. Each
// lane holds a copy of every other body of the main world (static copies of static bodies,
// kinematic copies of the rest, with the same fixtures and the same collider behind them),
// brought up to date before each step, so a ball meets exactly what it would meet in the
// main world. The one difference: a ball in a lane does not push a dynamic body that is not
// a ball (it meets a kinematic copy); the game has none. The first `ballsPerLane` balls fly in the
// main world itself; after that lanes open as balls arrive, each taking as many before the next
// opens; once all `maxLanes` are open, a new ball goes to the emptiest world.
class BallLanes {
 public:
  BallLanes(b2World& main, b2ContactListener& listener, std::size_t maxLanes,
            std::size_t ballsPerLane);
  ~BallLanes();

  b2Body* CreateBall(const b2BodyDef& def);
  // True when `body` is a ball (and is now destroyed).
  bool DestroyBall(b2Body* body);
  // Balls flying in the main world, and in the lanes.
  std::size_t mainBallCount() const { return mainBalls_; }
  std::size_t laneBallCount() const { return ballLane_.size() - mainBalls_; }

  // Copies of a main-world body and its fixtures in every lane.
  void Mirror(b2Body& main);
  void Unmirror(b2Body& main);
  void MirrorFixture(b2Fixture& main, const b2FixtureDef& def);
  void UnmirrorFixture(b2Fixture& main);

  // Brings the copies to their main bodies' place, speed, type and enabled state.
  void Sync();
  void Step(float dt, int velocityIterations, int positionIterations);
  void SetGravity(b2Vec2 g);
  bool IsLocked() const;
  std::size_t count() const { return lanes_.size(); }
  b2World& lane(std::size_t i) { return *lanes_[i].world; }

 private:
  struct Lane {
    std::unique_ptr<b2World> world;
    std::size_t balls = 0;
  };
  // What the copies were last brought to: a main body found as it was then needs no look at
  // its copies (they are only ever changed by Sync, and a copy standing still stays put).
  struct Synced {
    b2Vec2 position{0, 0};
    float angle = 0;
    b2BodyType type = b2_staticBody;
    bool enabled = false;
    bool valid = false;
    bool operator==(const Synced&) const = default;
  };
  struct Mirrored {
    b2Body* main;
    std::vector<b2Body*> copies;  // one per lane
    Synced synced;
  };
  void OpenLane();
  b2Body* CopyInto(b2World& world, b2Body& main);

  static constexpr std::size_t kMainWorld = static_cast<std::size_t>(-1);

  b2World& main_;
  b2ContactListener& listener_;
  std::size_t maxLanes_, ballsPerLane_;
  std::size_t mainBalls_ = 0;
  b2Vec2 gravity_{0, 0};
  std::vector<Lane> lanes_;
  std::unordered_map<const b2Body*, std::size_t> ballLane_;
  // Kept in the order they were made, so every run copies and moves them alike.
  std::vector<Mirrored> mirrored_;
  std::unordered_map<const b2Body*, std::size_t> mirroredIndex_;
  std::unordered_map<const b2Fixture*, std::vector<b2Fixture*>> fixtures_;
};

}  // namespace engine
