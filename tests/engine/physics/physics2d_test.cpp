#include "engine/physics/physics2d.h"

#include <gtest/gtest.h>

#include <cmath>

#include "physics_scene.h"

namespace physics_test {
namespace {

using Physics2DTest = PhysicsTest;

void ExpectNear(Vec2 got, Vec2 want, float tol, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, tol) << what;
  EXPECT_NEAR(got.y, want.y, tol) << what;
}

TEST_F(Physics2DTest, CollisionReachesBothObjectsAfterTheStep) {
  std::vector<Seen> order;
  auto& wall = Wall("Wall", {1, 0}, {0.2f, 10});
  auto& ball = Ball("Ball", {0, 0}, {6, 0});
  auto& onWall = Record(wall, &order);
  auto& onBall = Record(ball.gameObject(), &order);
  engine->TickFrames(20);
  ASSERT_EQ(order.size(), 2u);
  EXPECT_EQ(order[0].other, "Wall");  // the moving body hears first
  EXPECT_EQ(order[1].other, "Ball");
  ASSERT_EQ(onBall.seen[0].contacts.size(), 1u);
  ExpectNear(onBall.seen[0].contacts[0].normal, {-1, 0}, 1e-4f, "ball's normal leaves the wall");
  ExpectNear(onWall.seen[0].contacts[0].normal, {1, 0}, 1e-4f, "wall's normal leaves the ball");
  EXPECT_NEAR(onBall.seen[0].contacts[0].point.x, 0.9f, 0.02f);
  // Called after the step that solved the bounce: the ball's transform already shows it
  // moving back from where it touched (0.8).
  EXPECT_NEAR(onBall.seen[0].selfPosition.x, 0.7f, 0.02f);
}

// A callback that builds and destroys colliders must not upset the world or later callbacks.
class Spawner : public engine::Component {
 public:
  engine::GameObject* victim = nullptr;
  int calls = 0;
  void OnCollisionEnter2D(const engine::Collision2D&) override {
    ++calls;
    auto& scene = gameObject().scene();
    auto& fresh = scene.CreateObject("Fresh");
    fresh.transform().SetPosition({-1, 0});
    fresh.AddComponent<engine::BoxCollider2D>().SetSize({0.2f, 10});
    if (victim) scene.Destroy(*victim);
    victim = nullptr;
  }
};

TEST_F(Physics2DTest, CallbacksMayCreateAndDestroyColliders) {
  auto& wall = Wall("Wall", {1, 0}, {0.2f, 10});
  auto& ball = Ball("Ball", {0, 0}, {6, 0});
  auto& spawner = ball.gameObject().AddComponent<Spawner>();
  spawner.victim = &wall;
  engine->TickFrames(60);
  // Bounced off the wall, which went, then off the wall made in the callback, and then
  // flies on through where the first wall stood.
  EXPECT_GE(spawner.calls, 2);
  EXPECT_EQ(scene().Find("Wall"), nullptr);
  engine->TickFrames(60);
  EXPECT_GT(ball.position().x, 1.5f);
}

TEST_F(Physics2DTest, TriggerEnterIsReportedOnceToBothAndTheBallFliesOn) {
  for (float speed : {10.0f, 20.0f}) {
    SCOPED_TRACE(speed);
    RestartEngine();
    auto& sensor = Wall("Floor", {0, -2}, {5, 0.5f});  // one cell deep
    sensor.GetComponent<engine::BoxCollider2D>()->SetTrigger(true);
    auto& ball = Ball("Ball", {0.3f, 0}, {0, -speed});
    auto& onSensor = Record(sensor);
    auto& onBall = Record(ball.gameObject());
    engine->time().SetTimeScale(speed / 10);
    engine->TickFrames(30);
    ASSERT_EQ(onSensor.seen.size(), 1u);
    EXPECT_EQ(onSensor.seen[0].what, "trigger");
    EXPECT_EQ(onSensor.seen[0].other, "Ball");
    ASSERT_EQ(onBall.seen.size(), 1u);
    EXPECT_EQ(onBall.seen[0].other, "Floor");
    EXPECT_NEAR(ball.velocity().y, -speed, 1e-4);
  }
}

// At time scale 2 and speed 20 (0.33 units a step) a ball never gets into a brick.
TEST_F(Physics2DTest, FastBallNeverPassesThroughABrick) {
  Box({5.5f, 10});
  auto& board = Board();
  for (int i = 0; i < 11; ++i) Brick(board, "Brick" + std::to_string(i), {0.25f + 0.5f * i, 5.25f});
  engine->time().SetTimeScale(2);
  for (int shot = 0; shot < 24; ++shot) {
    float angle = 0.15f + 2.84f * static_cast<float>(shot) / 23;  // radians above the floor
    auto& ball = Ball("Ball", {2.75f, 0.5f}, Vec2{std::cos(angle), std::sin(angle)} * 20);
    for (int frame = 0; frame < 120; ++frame) {
      engine->Tick();
      ASSERT_LT(ball.position().y, 5.0f - 0.09f) << "shot " << shot << " frame " << frame;
    }
    scene().Destroy(ball.gameObject());
    engine->Tick();
  }
}

struct CastCase {
  const char* name;
  Shape shape;
  Vec2 from;  // relative to the brick's centre
  Vec2 dir;
  Vec2 point;  // expected hit, relative to the centre
  Vec2 normal;
};

TEST_F(Physics2DTest, CircleCastFindsPointAndNormalOnEachBrickShape) {
  const float s = 0.70710678f;
  const CastCase cases[] = {
      {"square from below", Shape::Square, {0.1f, -2}, {0, 1}, {0.1f, -0.25f}, {0, -1}},
      {"square from the left", Shape::Square, {-2, 0.05f}, {1, 0}, {-0.25f, 0.05f}, {-1, 0}},
      {"square at a slant", Shape::Square, {-1, -1.1f}, {s, s}, {-0.2f, -0.25f}, {0, -1}},
      {"bottom-left triangle", Shape::BottomLeft, {1, 1}, {-s, -s}, {0, 0}, {s, s}},
      {"top-left triangle", Shape::TopLeft, {1, -1}, {-s, s}, {0, 0}, {s, -s}},
      {"top-right triangle", Shape::TopRight, {-1, -1}, {s, s}, {0, 0}, {-s, -s}},
      {"bottom-right triangle", Shape::BottomRight, {-1, 1}, {s, -s}, {0, 0}, {-s, s}},
      {"triangle's leg", Shape::BottomLeft, {-2, -0.1f}, {1, 0}, {-0.25f, -0.1f}, {-1, 0}},
  };
  const Vec2 centre{2, 5};
  const float r = 0.05f;
  for (const CastCase& c : cases) {
    RestartEngine();
    auto& board = Board();
    Brick(board, "Brick", centre, c.shape);
    auto hit = physics().CircleCast(centre + c.from, r, c.dir);
    ASSERT_TRUE(hit) << c.name;
    ExpectNear(hit->point, centre + c.point, 2e-3f, c.name);
    ExpectNear(hit->normal, c.normal, 1e-3f, c.name);
    ExpectNear(hit->centroid, centre + c.point + c.normal * r, 3e-3f, c.name);
    EXPECT_NEAR(hit->distance, Vec2::Distance(centre + c.from, hit->centroid), 1e-3f) << c.name;
    EXPECT_EQ(&hit->collider->gameObject(), &board.gameObject()) << c.name;
  }
}

TEST_F(Physics2DTest, CircleCastAgainstWallsAndPastWhatItTouches) {
  Box({5, 10});
  auto hit = physics().CircleCast({2.5f, 5}, 0.1f, {-1, 0});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->gameObject().name(), "LeftLand");
  ExpectNear(hit->point, {0, 5}, 2e-3f, "left wall");
  ExpectNear(hit->normal, {1, 0}, 1e-4f, "left wall");
  EXPECT_NEAR(hit->distance, 2.4f, 2e-3f);
  // Starting against the top wall and leaving it: the cast finds the floor instead.
  hit = physics().CircleCast({2.5f, 9.9f}, 0.1f, {0, -1});
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->gameObject().name(), "BottomLand");
  // A cast that is too short, or of no direction, finds nothing.
  EXPECT_FALSE(physics().CircleCast({2.5f, 5}, 0.1f, {-1, 0}, 1.0f));
  EXPECT_FALSE(physics().CircleCast({2.5f, 5}, 0.1f, {0, 0}));
}

TEST_F(Physics2DTest, CastsSkipTriggersAndMaskedLayers) {
  Wall("Far", {0, 5}, {10, 0.2f});
  auto& sensor = Wall("Sensor", {0, 2}, {10, 0.5f});
  sensor.GetComponent<engine::BoxCollider2D>()->SetTrigger(true);
  auto& near = Wall("Near", {0, 1}, {10, 0.2f});
  near.GetComponent<engine::BoxCollider2D>()->SetCategory(0x0004);
  auto hit = physics().CircleCast({0, 0}, 0.1f, {0, 1}, engine::Physics2D::kUnlimited,
                                  engine::kLayerAll & ~0x0004u);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->gameObject().name(), "Far");
  physics().SetQueriesHitTriggers(true);
  hit = physics().Raycast({0, 0}, {0, 1}, engine::Physics2D::kUnlimited, 0x0001);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider->gameObject().name(), "Sensor");
  ExpectNear(hit->point, {0, 1.75f}, 1e-4f, "ray");
}

TEST_F(Physics2DTest, CastsFindFlyingBalls) {
  Wall("Wall", {0, 5}, {10, 0.2f});
  FillMainWorldWithBalls();  // the ball flies in a world of its own
  Ball("Ball", {0, 2}, {0, 0.5f});
  engine->Tick();
  auto ray = physics().Raycast({0, 0}, {0, 1});
  ASSERT_TRUE(ray);
  EXPECT_EQ(ray->collider->gameObject().name(), "Ball");
  auto cast = physics().CircleCast({0, 0}, 0.1f, {0, 1});
  ASSERT_TRUE(cast);
  EXPECT_EQ(cast->collider->gameObject().name(), "Ball");
  // Masked out, the ball lets the sweep through to the wall.
  cast = physics().CircleCast({0, 0}, 0.1f, {0, 1}, engine::Physics2D::kUnlimited,
                              engine::kLayerAll & ~engine::kLayerBall);
  ASSERT_TRUE(cast);
  EXPECT_EQ(cast->collider->gameObject().name(), "Wall");
}

}  // namespace
}  // namespace physics_test
