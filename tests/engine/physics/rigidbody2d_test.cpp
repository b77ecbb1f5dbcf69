/*
 * Drives balls and boxes through the engine's frame tick and checks where Rigidbody2D takes them:
 * speed kept over bounces, teleports, switching off and on, creation and removal, and balls
 * ignoring each other. A tick moves a body by 1/60 of its velocity, so a ball at speed 6 covers
 * 0.1 a frame, and the expected positions follow from that. Scenes come from the builders of the
 * shared fixture, and collisions are counted by a Recorder added to the ball before the ticks that
 * should produce them.
 */
#include "engine/physics/rigidbody2d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/physics/physics_world.h"
#include "physics_scene.h"

namespace physics_test {
namespace {

using RigidbodyTest = PhysicsTest;

int BodyCount(engine::Physics2D& p) {
  return static_cast<int>(p.world().bodyCount());
}

// A ball in a closed box with a dozen bricks (squares and triangles, some side by side so
// it meets seams and corner pockets) keeps its launch speed however often it bounces.
TEST_F(RigidbodyTest, BallKeepsItsSpeedOverTenThousandBounces) {
  Box({5.5f, 10});
  auto& board = Board();
  const Shape shapes[] = {Shape::Square,   Shape::BottomLeft, Shape::Square,
                          Shape::TopRight, Shape::TopLeft,    Shape::Square};
  for (int i = 0; i < 12; ++i) {
    // Two rows of six: x runs from 0.75 to 3.25 at y = 6.25, and from 1.75 to 4.25 at y = 3.75.
    // Centres are 0.5 apart, the width of a brick, so neighbours touch and form the seams.
    Vec2 at{0.75f + 0.5f * static_cast<float>(i % 6) + (i < 6 ? 0.0f : 1.0f),
            i < 6 ? 6.25f : 3.75f};
    Brick(board, "Brick" + std::to_string(i), at, shapes[i % 6]);
  }
  auto& ball = Ball("Ball", {2.6f, 1.0f}, Vec2{0.31f, 0.95f}.Normalized() * 10);
  auto& rec = Record(ball.gameObject());
  float worst = 0;
  // The frame cap ends the loop should the ball stop hitting things; the count check after it then
  // fails instead of the test hanging.
  for (int frame = 0; frame < 400000 && rec.seen.size() < 10000; ++frame) {
    engine->Tick();
    worst = std::max(worst, std::fabs(ball.velocity().Length() - 10) / 10);
    Vec2 p = ball.position();
    ASSERT_TRUE(p.x > 0 && p.x < 5.5f && p.y > 0 && p.y < 10) << "escaped at frame " << frame;
  }
  EXPECT_GE(rec.seen.size(), 10000u);
  EXPECT_LT(worst, 0.001f);
}

TEST_F(RigidbodyTest, SpeedFollowsTheLastVelocityGiven) {
  Box({5, 5});
  auto& ball = Ball("Ball", {2.5f, 2.5f}, {10, 0});
  engine->TickFrames(5);
  ball.SetVelocity({0, 0});  // a frozen ball stays frozen
  engine->TickFrames(5);
  EXPECT_EQ(ball.velocity().Length(), 0);
  ball.SetVelocity({0, -20});  // fast mode
  // At speed 20 these frames cover 20 units in a box 5 high, so the ball bounces several times;
  // the length is checked because the sign depends on the last bounce.
  engine->TickFrames(60);
  EXPECT_NEAR(ball.velocity().Length(), 20, 1e-3);
}

TEST_F(RigidbodyTest, DynamicBodyMovesItsTransformAndFollowsATeleport) {
  auto& ball = Ball("Ball", {0, 0}, {6, 0});
  engine->TickFrames(10);
  EXPECT_NEAR(ball.transform().position().x, 1.0f, 1e-4);
  ball.transform().SetPosition({5, 5});  // the game puts the ball back at the launcher
  // One step from the new place, 5 + 6/60 = 5.1: the teleport replaces the position but keeps the
  // velocity.
  engine->Tick();
  EXPECT_NEAR(ball.transform().position().x, 5.1f, 1e-4);
  EXPECT_NEAR(ball.transform().position().y, 5.0f, 1e-4);
}

TEST_F(RigidbodyTest, InactiveBallStandsStillAndGoesOnWhenShownAgain) {
  Wall("Wall", {3, 0}, {0.2f, 10});
  auto& ball = Ball("Ball", {0, 0}, {6, 0});
  auto& rec = Record(ball.gameObject());
  engine->TickFrames(10);
  ball.gameObject().SetActive(false);
  engine->TickFrames(60);
  EXPECT_NEAR(ball.transform().position().x, 1.0f, 1e-4);
  ball.gameObject().SetActive(true);
  // From x = 1.0 the ball touches the wall at 2.8 (face at 2.9 less the radius 0.1), 18 frames on.
  // The other 12 take it back, so exactly one collision is due; had it moved while inactive, the
  // position check above would fail.
  engine->TickFrames(30);
  EXPECT_EQ(rec.seen.size(), 1u);
  EXPECT_LT(ball.velocity().x, 0);
  EXPECT_NEAR(ball.velocity().Length(), 6, 1e-3);
}

// A flying ball meets the other bodies where the game has put them by now: moved, switched
// on or off, or moving on their own, whenever that happened.
TEST_F(RigidbodyTest, BallMeetsBodiesAsTheGameLeftThem) {
  struct Case {
    const char* name;
    std::function<void()> before, afterOneFrame;
    bool bounces;
  };
  // Looked up by name on each call, because every case builds its own Box after the engine
  // restarts and a kept reference would dangle.
  auto box = [this]() -> engine::GameObject& { return *scene().Find("Box"); };
  const std::vector<Case> cases = {
      {"moved into the path",
       [&] {
         Wall("Box", {1.5f, 20}, {0.2f, 2});
       },
       [&] {
         box().transform().SetPosition({1.5f, 0});
       },
       true},
      {"moved out of the path",
       [&] {
         Wall("Box", {1.5f, 0}, {0.2f, 2});
       },
       [&] {
         box().transform().SetPosition({1.5f, 20});
       },
       false},
      {"switched on",
       [&] {
         Wall("Box", {1.5f, 0}, {0.2f, 2}).GetComponent<engine::BoxCollider2D>()->SetEnabled(false);
       },
       [&] { box().GetComponent<engine::BoxCollider2D>()->SetEnabled(true); }, true},
      {"switched off",
       [&] {
         Wall("Box", {1.5f, 0}, {0.2f, 2});
       },
       [&] { box().SetActive(false); }, false},
      {"moving across the path",
       [&] {
         auto& rb = Wall("Box", {5, 10}, {0.2f, 2}).AddComponent<engine::Rigidbody2D>();
         rb.SetBodyType(engine::RigidbodyType2D::Kinematic);
         // The box drops 0.2 a frame. The ball reaches its side at x = 4.8 after 48 frames, when
         // the box's centre is at y = 0.4 and it spans -0.6 to 1.4, across the ball's path at y =
         // 0.
         rb.SetVelocity({0, -12});  // in the path when the ball comes by
       },
       nullptr, true},
      {"stopped above the path",
       [&] {
         auto& rb = Wall("Box", {5, 10}, {0.2f, 2}).AddComponent<engine::Rigidbody2D>();
         rb.SetBodyType(engine::RigidbodyType2D::Kinematic);
         rb.SetVelocity({0, -12});
       },
       [&] {
         box().GetComponent<engine::Rigidbody2D>()->SetVelocity({0, 0});
       },
       false},
      {"moved while not simulated, then simulated again",
       [&] {
         auto& rb = Wall("Box", {1.5f, 20}, {0.2f, 2}).AddComponent<engine::Rigidbody2D>();
         rb.SetBodyType(engine::RigidbodyType2D::Kinematic);
         rb.SetSimulated(false);
       },
       [&] {
         box().transform().SetPosition({1.5f, 0});
         // A frame passes between the move and the switch, so the new position must survive a step
         // in which the body is not simulated. The ball is only at x = 0.2 by then, well short of
         // the box.
         engine->Tick();
         box().GetComponent<engine::Rigidbody2D>()->SetSimulated(true);
       },
       true},
  };
  // The ball flies in the main world, or in a lane of its own once the main world is full.
  for (bool ownWorld : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.name << (ownWorld ? ", own world" : ""));
      RestartEngine();
      // The fillers must come before the ball, since they take up the main world's places. They
      // rest at y = -100, out of its way.
      if (ownWorld) FillMainWorldWithBalls();
      c.before();
      auto& ball = Ball("Ball", {0, 0}, {6, 0});
      engine->Tick();
      // The kinematic box that moves by itself has no second action, and calling an empty
      // std::function would throw.
      if (c.afterOneFrame) c.afterOneFrame();
      float farthest = 0;
      for (int i = 0; i < 90; ++i) {
        engine->Tick();
        farthest = std::max(farthest, ball.position().x);
      }
      if (c.bounces) {
        EXPECT_LT(ball.velocity().x, 0);
        // The limit is the box's centre: 1.5 in the bouncing cases with a second action, 5 in the
        // one without. A ball that tunnelled through and came back would exceed it.
        EXPECT_LT(farthest, c.afterOneFrame ? 1.5f : 5.0f);
      } else {
        EXPECT_GT(ball.position().x, 5);
      }
    }
  }
}

TEST_F(RigidbodyTest, DisabledColliderLetsTheBallThrough) {
  Wall("Wall", {1, 0}, {0.2f, 10});
  auto& ball = Ball("Ball", {0, 0}, {6, 0});
  ball.gameObject().GetComponent<engine::CircleCollider2D>()->SetEnabled(false);
  engine->TickFrames(30);
  EXPECT_GT(ball.position().x, 2.5f);
}

TEST_F(RigidbodyTest, DestroyedObjectsLeaveTheWorld) {
  int before = BodyCount(physics());
  auto& ball = Ball("Ball", {0, 0}, {6, 0});
  auto& wall = Wall("Wall", {1, 0}, {0.2f, 10});
  // A ball's collider shares its rigidbody's body, and a wall without a rigidbody still has one,
  // hence two.
  EXPECT_EQ(BodyCount(physics()), before + 2);
  scene().Destroy(ball.gameObject());
  scene().Destroy(wall);
  engine->TickFrames(2);
  EXPECT_EQ(BodyCount(physics()), before);
}

TEST_F(RigidbodyTest, RigidbodyAddedAfterItsColliderTakesItOver) {
  auto& o = scene().CreateObject("Ball");
  o.AddComponent<engine::CircleCollider2D>().SetRadius(0.1f);
  int withOwnBody = BodyCount(physics());
  auto& rb = o.AddComponent<engine::Rigidbody2D>();
  rb.SetBouncingBall(true);
  EXPECT_EQ(BodyCount(physics()), withOwnBody);  // the collider's own body is gone
  // Added only after the body counts are compared, as the wall brings a body of its own.
  Wall("Wall", {1, 0}, {0.2f, 10});
  rb.SetVelocity({6, 0});
  engine->TickFrames(30);
  EXPECT_LT(rb.velocity().x, 0);
  o.DestroyComponent(rb);
  engine->Tick();
  EXPECT_EQ(o.GetComponent<engine::CircleCollider2D>()->attachedRigidbody(), nullptr);
}

TEST_F(RigidbodyTest, BallsPassThroughEachOther) {
  auto& a = Ball("A", {0, 0}, {5, 0});
  auto& b = Ball("B", {2, 0}, {-5, 0});
  auto& ra = Record(a.gameObject());
  auto& rb = Record(b.gameObject());
  engine->TickFrames(30);
  EXPECT_TRUE(ra.seen.empty());
  EXPECT_TRUE(rb.seen.empty());
  // Both fly 2.5 units in 30 frames and cross at x = 1; any bounce would leave them on their own
  // sides.
  EXPECT_NEAR(a.position().x, 2.5f, 1e-3);
  EXPECT_NEAR(b.position().x, -0.5f, 1e-3);
}

// Balls are a layer: a ball's own mask cannot make it collide with another ball.
TEST_F(RigidbodyTest, BallStaysFilteredWhateverItsColliderMask) {
  auto& a = Ball("A", {0, 0}, {5, 0});
  // Set after the builder has marked the ball as bouncing, so this is the later of the two
  // settings.
  a.gameObject().GetComponent<engine::CircleCollider2D>()->SetMask(engine::kLayerAll);
  auto& b = Ball("B", {2, 0}, {-5, 0});
  engine->TickFrames(30);
  EXPECT_NEAR(a.position().x, 2.5f, 1e-3);
  EXPECT_NEAR(b.position().x, -0.5f, 1e-3);
}

}  // namespace
}  // namespace physics_test
