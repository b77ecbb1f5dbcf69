#pragma once

// Small scene builders shared by the physics tests: walls, balls, a board of bricks and a
// component that records what physics tells it.

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/composite_collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "support/engine_test.h"

namespace physics_test {

using engine::Vec2;

// Brick shapes: a square and the four right triangles, named by the corner of the right angle.
enum class Shape { Square, BottomLeft, TopLeft, TopRight, BottomRight };

inline std::vector<Vec2> BrickPoints(Shape s, float w) {
  float h = w / 2;
  switch (s) {
    case Shape::BottomLeft:
      return {{-h, h}, {h, -h}, {-h, -h}};
    case Shape::TopLeft:
      return {{-h, h}, {h, h}, {-h, -h}};
    case Shape::TopRight:
      return {{-h, h}, {h, h}, {h, -h}};
    case Shape::BottomRight:
      return {{h, h}, {h, -h}, {-h, -h}};
    default:
      return {{-h, h}, {h, h}, {h, -h}, {-h, -h}};
  }
}

struct Seen {
  std::string what;   // "collision" or "trigger"
  std::string other;  // the other object's name
  std::vector<engine::ContactPoint2D> contacts;
  std::string member;  // composite member's object, if any
  Vec2 selfPosition;   // the receiver's transform position during the callback
  long frame = 0;
};

// Records every physics callback its object receives.
class Recorder : public engine::Component {
 public:
  std::vector<Seen>* log = nullptr;
  void OnCollisionEnter2D(const engine::Collision2D& c) override {
    Seen s{"collision", c.gameObject->name(),   c.contacts,
           {},          transform().position(), static_cast<long>(engine().time().frameCount())};
    if (c.compositeMember) s.member = c.compositeMember->gameObject().name();
    Add(std::move(s));
  }
  void OnTriggerEnter2D(engine::Collider2D& other) override {
    Add({"trigger",
         other.gameObject().name(),
         {},
         {},
         transform().position(),
         static_cast<long>(engine().time().frameCount())});
  }
  std::vector<Seen> seen;

 private:
  void Add(Seen s) {
    seen.push_back(s);
    if (log) log->push_back(std::move(s));
  }
};

class PhysicsTest : public testing_support::EngineTest {
 protected:
  engine::Scene& scene() { return engine->scene(); }
  engine::Physics2D& physics() { return engine->Get<engine::Physics2D>(); }

  engine::GameObject& Wall(const std::string& name, Vec2 centre, Vec2 size) {
    auto& o = scene().CreateObject(name);
    o.transform().SetPosition(centre);
    o.AddComponent<engine::BoxCollider2D>().SetSize(size);
    return o;
  }
  // A closed box with its inner corners at (0, 0) and `size`.
  void Box(Vec2 size) {
    const float t = 1;
    Wall("LeftLand", {-t / 2, size.y / 2}, {t, size.y + 2 * t});
    Wall("RightLand", {size.x + t / 2, size.y / 2}, {t, size.y + 2 * t});
    Wall("TopLand", {size.x / 2, size.y + t / 2}, {size.x + 2 * t, t});
    Wall("BottomLand", {size.x / 2, -t / 2}, {size.x + 2 * t, t});
  }
  engine::Rigidbody2D& Ball(const std::string& name, Vec2 at, Vec2 velocity, float radius = 0.1f) {
    auto& o = scene().CreateObject(name);
    o.transform().SetPosition(at);
    o.AddComponent<engine::CircleCollider2D>().SetRadius(radius);
    auto& rb = o.AddComponent<engine::Rigidbody2D>();
    rb.SetBouncingBall(true);
    rb.SetVelocity(velocity);
    return rb;
  }
  // Balls standing still far below, enough that the next balls fly in a world of their own.
  void FillMainWorldWithBalls() {
    for (std::size_t i = 0; i < engine::PhysicsWorld::kBallsPerWorld; ++i) {
      Ball("Filler", {static_cast<float>(i), -100}, {});
    }
  }
  engine::CompositeCollider2D& Board() {
    auto& o = scene().CreateObject("Board");
    return o.AddComponent<engine::CompositeCollider2D>();
  }
  engine::PolygonCollider2D& Brick(engine::CompositeCollider2D& board, const std::string& name,
                                   Vec2 centre, Shape shape = Shape::Square, float w = 0.5f) {
    auto& o = scene().CreateObject(name, &board.gameObject());
    o.transform().SetPosition(centre);
    auto& poly = o.AddComponent<engine::PolygonCollider2D>();
    poly.SetUsedByComposite(true);
    poly.SetPoints(BrickPoints(shape, w));
    return poly;
  }
  Recorder& Record(engine::GameObject& o, std::vector<Seen>* log = nullptr) {
    auto& r = o.AddComponent<Recorder>();
    r.log = log;
    return r;
  }
};

}  // namespace physics_test
