#include "game/level/ball.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/circle_collider2d.h"
#include "engine/physics/composite_collider2d.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "game/board/board_group.h"
#include "launcher_fixture.h"

namespace level_test {
namespace {

using BallTest = LevelTest;

float DegreesFromX(Vec2 v) {
  return std::atan2(v.y, v.x) * 57.2957795f;
}

TEST_F(BallTest, TheLayoutMakesABouncingBallOfSevenHundredthsOfAUnit) {
  BuildScreen();
  game::Ball& ball = FlyingBall({0, 0}, {0, 10});
  ASSERT_NE(ball.collider(), nullptr);
  ASSERT_NE(ball.body(), nullptr);
  EXPECT_TRUE(ball.body()->isBouncingBall());
  EXPECT_NEAR(ball.collider()->bounds().width / 2, 0.07f, 0.001f);
  EXPECT_NE(ball.gameObject().FindChild("Trail"), nullptr);
  EXPECT_EQ(ball.gameObject().FindChild("Trail")->childCount(), 1u);  // the skin's trail
}

TEST_F(BallTest, AFlatBallAtNormalSpeedIsPushedUpEverySixtiethFrame) {
  BuildScreen();
  game::Ball& ball = FlyingBall({0, 0}, {10, 0});
  ball.waitingTime = 0;
  engine->TickFrames(59);
  EXPECT_EQ(ball.velocity().y, 0);  // not a check frame yet (bounces keep it flat)
  engine->TickFrames(2);
  EXPECT_GT(std::fabs(ball.velocity().y), 0.000001f);
  EXPECT_NEAR(ball.velocity().Length(), 10, 1e-3);
  EXPECT_GT(std::fabs(ball.velocity().x), 9.9f);  // pushed, not turned round
}

// A push alone would leave it crawling up at a sixth of a unit a second.
TEST_F(BallTest, AStillBallThatIsFlyingGoesOnUpAtItsLaunchSpeedAtTheNextPush) {
  BuildScreen();
  game::Ball& ball = FlyingBall({0, 0}, {0, 0});
  ball.waitingTime = 0;
  engine->TickFrames(61);
  EXPECT_GT(ball.velocity().y, 0);
  EXPECT_NEAR(ball.velocity().Length(), game::Ball::speed, 1e-3);
  const float y = ball.transform().position().y;
  engine->TickFrames(6);
  EXPECT_NEAR(ball.transform().position().y - y, game::Ball::speed * 0.1f, 0.02f);
}

// At double speed a ball within 3 degrees of an axis on a check frame is reset to speed 20,
// 20 degrees below the horizontal, to the right; at normal speed only the push acts.
TEST_F(BallTest, DoubleSpeedResetsBallsFlyingAlongAnAxis) {
  struct Case {
    float degrees;
    float timeScale;
    bool reset;
  };
  const Case cases[] = {
      {0, 2, true},     {2.9f, 2, true}, {178, 2, true},  {88, 2, true}, {-91, 2, true},
      {3.5f, 2, false}, {45, 2, false},  {176, 2, false}, {2, 1, false}, {90, 1, false},
  };
  BuildScreen();
  for (const Case& c : cases) {
    game::Ball& ball = FlyingBall({0, 0}, Vec2{10, 0}.Rotated(c.degrees));
    engine->time().SetTimeScale(c.timeScale);
    ball.waitingTime = game::Ball::kCheckFrames - 1;
    ball.Update();
    const Vec2 v = ball.velocity();
    if (c.reset) {
      EXPECT_NEAR(v.x, 18.79f, 0.01f) << c.degrees;
      EXPECT_NEAR(v.y, -6.84f, 0.01f) << c.degrees;
    } else {
      EXPECT_NEAR(DegreesFromX(v), DegreesFromX(Vec2{10, 0}.Rotated(c.degrees)), 1e-3) << c.degrees;
      EXPECT_NEAR(v.Length(), 10, 1e-3) << c.degrees;
    }
    controller->pool.Give(ball);
  }
}

TEST_F(BallTest, AResetBallKeepsItsNewSpeedThroughBounces) {
  BuildScreen();
  game::Ball& ball = FlyingBall({0, 0}, {10, 0});
  engine->time().SetTimeScale(2);
  ball.waitingTime = game::Ball::kCheckFrames - 1;
  engine->Tick();
  engine->TickFrames(5);
  EXPECT_NEAR(ball.velocity().Length(), 20, 1e-3);
}

TEST_F(BallTest, ScatteringThrowsTheBallUpWithinThirtyDegreesOfVertical) {
  BuildScreen();
  game::Ball& ball = FlyingBall({0, 0}, {0, -10});
  for (int i = 0; i < 200; ++i) {
    ball.Scattering();
    const Vec2 v = ball.velocity();
    EXPECT_NEAR(v.Length(), 10, 1e-4);
    const float fromLeft = 180 - DegreesFromX(v);  // theta: 60..119, whole degrees
    EXPECT_GE(fromLeft, 60 - 1e-3);
    EXPECT_LE(fromLeft, 119 + 1e-3);
    EXPECT_NEAR(fromLeft, std::round(fromLeft), 1e-3);
  }
}

TEST_F(BallTest, FreezeAndResume) {
  BuildScreen();
  game::Ball& ball = FlyingBall({0, 0}, {3, 4});
  ball.StopBall();
  EXPECT_EQ(ball.velocity(), Vec2{});
  EXPECT_TRUE(ball.ballMoving);
  ball.MoveBall();
  EXPECT_EQ(ball.velocity(), (Vec2{3, 4}));
  // Frozen twice (two panels over the level), it still resumes with its flying velocity, and
  // a second resume changes nothing.
  ball.StopBall();
  ball.StopBall();
  EXPECT_EQ(ball.velocity(), Vec2{});
  ball.MoveBall();
  EXPECT_EQ(ball.velocity(), (Vec2{3, 4}));
  ball.body()->SetVelocity({-4, 3});
  ball.MoveBall();
  EXPECT_EQ(ball.velocity(), (Vec2{-4, 3}));
  // A ball frozen while standing still has nothing to resume.
  game::Ball& still = FlyingBall({1, 0}, {0, 0});
  still.StopBall();
  still.body()->SetVelocity({0, 1});
  still.MoveBall();
  EXPECT_EQ(still.velocity(), (Vec2{0, 1}));
}

// The floor catches a fast ball some way inside it; the glide home runs along the launch line
// above, not through the bottom bar.
TEST_F(BallTest, AGlideHomeRunsAlongTheFloorLineNotBelowIt) {
  BuildScreen();
  const Vec2 home{1.5f, LaunchPoint().y};
  game::Ball& ball = FlyingBall({-1, home.y - 0.4f}, {0, 0});
  ball.StopBallMove();
  ball.MoveToPostion(home);
  for (int i = 0; i < 12; ++i) {
    EXPECT_NEAR(ball.transform().position().y, home.y, 1e-4f) << "frame " << i;
    engine->Tick();
  }
  EXPECT_NEAR(ball.transform().position().x, home.x, 1e-4f);
}

TEST_F(BallTest, AFallingBallLandsInTheFloorStopsAndReportsOnce) {
  BuildScreen();
  int landings = 0;
  engine::EventBus::Of().Register<game::BallArrivedEvent>(
      this, [&](game::BallArrivedEvent&) { ++landings; });
  game::Ball& ball = FlyingBall({1, -3.5f}, {0, -10});
  ASSERT_TRUE(TickUntil([&] { return landings > 0; }, 120));
  engine->TickFrames(30);
  engine::EventBus::Of().UnregisterAll(this);
  EXPECT_EQ(landings, 1);
  EXPECT_FALSE(ball.ballMoving);
  EXPECT_FALSE(ball.collider()->enabled());
  EXPECT_EQ(ball.velocity(), Vec2{});
}

TEST_F(BallTest, ASkillBallSpendsItsSkillOnTheFirstBrickAndNotOnAWall) {
  BuildScreen();
  engine::GameObject& board = Node(*screen, "BoardGroup", {0, 300}, {1080, 100});
  board.AddComponent<engine::CompositeCollider2D>();
  board.AddComponent<game::BoardGroup>();
  engine::GameObject& brick = Node(board, "Brick", {0, 0}, {98, 98});
  auto& poly = brick.AddComponent<engine::PolygonCollider2D>();
  poly.SetUsedByComposite(true);
  poly.SetPoints({{-49, 49}, {49, 49}, {49, -49}, {-49, -49}});
  std::vector<int> seen;
  engine::EventBus::Of().Register<game::OnCollisionEnterEvent>(
      this, [&](game::OnCollisionEnterEvent& e) { seen.push_back(e.ballId); });

  game::Ball& ball = FlyingBall({-2.5f, 0}, {-10, 0}, 1);  // into the left wall first
  ASSERT_TRUE(TickUntil([&] { return !seen.empty(); }, 60));
  EXPECT_EQ(seen.back(), 1);
  EXPECT_EQ(ball.ballId, 1);
  EXPECT_FALSE(ball.gameObject().GetComponent<engine::Image>()->enabled());

  ball.transform().SetPosition({0, 0.5f});
  ball.body()->SetVelocity({0, 10});  // up into the brick
  ASSERT_TRUE(TickUntil([&] { return seen.size() >= 2; }, 60));
  engine::EventBus::Of().UnregisterAll(this);
  EXPECT_EQ(seen[1], 1);      // the bricks see the skill of the hit...
  EXPECT_EQ(ball.ballId, 0);  // ...and only then is it spent
  EXPECT_TRUE(ball.gameObject().GetComponent<engine::Image>()->enabled());
}

TEST_F(BallTest, AReusedBallCarriesNothingOverFromItsLastVolley) {
  BuildScreen();
  game::Ball& ball = FlyingBall({0, 0}, {3, 4}, 1);
  ball.StopBall();
  ball.StopBallMove();
  ball.MoveToTargetPostion({2, 2});
  ball.transform().SetLocalScale({3, 3});
  controller->pool.Give(ball);
  EXPECT_FALSE(ball.gameObject().activeSelf());

  game::Ball* again = controller->pool.Take();
  ASSERT_EQ(again, &ball);
  again->init(0);
  EXPECT_TRUE(again->gameObject().activeSelf());
  EXPECT_TRUE(again->collider()->enabled());
  EXPECT_FALSE(again->ballMoving);
  EXPECT_EQ(again->ballSpeed, Vec2{});
  EXPECT_EQ(again->ballId, 0);
  EXPECT_EQ(again->transform().localScale(), (Vec2{1, 1}));  // the default skin's scale
  const int before = controller->recycled;
  engine->TickFrames(60);  // the old recall glide does not finish the new ball
  EXPECT_EQ(controller->recycled, before);
}

TEST_F(BallTest, ASkinChangeDuringAVolleyRedrawsEveryBall) {
  BuildScreen();
  game::Ball& ball = FlyingBall({0, 0}, {0, 5});
  game::SaveManager::SetTryBall(208);  // a bigger skin, being tried
  engine::EventBus::Of().Send(game::OnBallSkinEvent{});
  EXPECT_NEAR(ball.transform().localScale().x, 1.3f, 1e-5);
  engine->Tick();  // the old trail goes at the end of the frame
  ASSERT_EQ(ball.gameObject().FindChild("Trail")->childCount(), 1u);
  EXPECT_EQ(ball.gameObject().FindChild("Trail")->child(0)->name(), "efx_trail_hamburger");
}

}  // namespace
}  // namespace level_test
