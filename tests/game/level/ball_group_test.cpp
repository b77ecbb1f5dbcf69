/*
 * Drives a launcher frame by frame through a volley: ShootBall sends balls out at an interval,
 * they land or are recalled, and the launcher counts them back until AllBallArrived holds. Each
 * test calls BuildScreen first and then reads the launcher, its images and texts, or the fixture's
 * controller, which records shots, arrivals and the landing place and whose pool takes finished
 * balls. A frame is a sixtieth of a second, so at normal speed 6 frames make one firing interval
 * of 0.1 s.
 */
#include "game/level/ball_group.h"

#include <gtest/gtest.h>

#include "launcher_fixture.h"

namespace level_test {
namespace {

using BallGroupTest = LevelTest;

TEST_F(BallGroupTest, ShootingNoBallsHidesTheLauncherAtOnceAndLeavesTheListEmpty) {
  BuildScreen();
  // A leftover count shows that even an empty volley sets arrived back to 0.
  controller->arrived = 7;
  launcher->ShootBall(0, {0, 1});
  EXPECT_FALSE(launcher->ballUI()->activeSelf());
  EXPECT_TRUE(launcher->AllBallArrived());
  EXPECT_EQ(controller->arrived, 0);
  EXPECT_EQ(controller->shotsSent, 0);
  EXPECT_FALSE(launcher->isFiring());
}

TEST_F(BallGroupTest, FiresOneBallEveryTenthOfASecondFromTheLaunchPoint) {
  BuildScreen();
  const Vec2 launch = LaunchPoint();
  launcher->ShootBall(4, Vec2{1, 2}.Normalized());
  EXPECT_EQ(controller->shotsSent, 1);  // the first leaves at once
  engine->TickFrames(6);
  EXPECT_EQ(controller->shotsSent, 2);
  engine->TickFrames(12);
  EXPECT_EQ(controller->shotsSent, 4);
  EXPECT_TRUE(launcher->ballUI()->activeSelf());
  engine->TickFrames(6);
  EXPECT_FALSE(launcher->ballUI()->activeSelf());  // 0.1 s after the last ball
  ASSERT_EQ(launcher->balls.size(), 4u);
  // The newest ball left at frame 18 and has flown for 6 frames: 0.1 s at speed 10 is 1 unit, of
  // which 2 / sqrt(5), about 0.89, is upward.
  game::Ball* last = LauncherBalls().back();
  EXPECT_TRUE(last->ballMoving);
  EXPECT_NEAR(last->velocity().Length(), 10, 1e-3);
  EXPECT_EQ(&last->gameObject().parent()->transform(), &launcher->transform());
  // Each ball starts where the launcher image stood when it was fired.
  EXPECT_NEAR(last->transform().position().y, launch.y + 0.1f * 10 * 2 / std::sqrt(5.0f), 0.1f);
}

TEST_F(BallGroupTest, AtDoubleSpeedTheIntervalTakesHalfTheRealTime) {
  BuildScreen();
  engine->time().SetTimeScale(2);
  launcher->ShootBall(5, {0, 1});
  engine->TickFrames(12);  // 0.2 s of real time, 0.4 s of game time
  // Shots at 0, 0.1, 0.2, 0.3 and 0.4 s of game time make five; at normal speed the same 12 frames
  // would give three.
  EXPECT_EQ(controller->shotsSent, 5);
}

TEST_F(BallGroupTest, SavedSkillBallsGoToTheFirstBallsOfTheVolley) {
  BuildScreen();
  for (int i = 0; i < 5; ++i) game::SaveManager::SetSkillBall(1);
  launcher->InitBallSkin();
  EXPECT_FALSE(launcher->ballUI()->GetComponent<engine::Image>()->enabled());  // the glow shows
  std::vector<int> given;
  // Runs at each shot, when the ball just fired is the last in the list, so given holds the ids in
  // firing order.
  engine::EventBus::Of().Register<game::ShootBallEvent>(
      this, [&](game::ShootBallEvent&) { given.push_back(launcher->balls.back()->ballId); });
  launcher->ShootBall(50, {0, 1});
  engine->TickFrames(60 * 5 + 10);
  // Unregistered before the assertion below, which can leave the test early while the handler
  // still refers to given.
  engine::EventBus::Of().UnregisterAll(this);
  ASSERT_EQ(given.size(), 50u);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(given[i], i < 5 ? 1 : 0) << "ball " << i + 1;
}

TEST_F(BallGroupTest, ARecallWhileFiringReturnsOnlyTheBallsAlreadyFired) {
  BuildScreen();
  launcher->ShootBall(10, {0, 1});
  engine->TickFrames(13);  // three balls out
  ASSERT_EQ(controller->shotsSent, 3);
  const Vec2 target = launcher->arrivedBallUI()->transform().position();
  launcher->RecycleAllBall();
  for (game::Ball* ball : LauncherBalls()) EXPECT_FALSE(ball->ballMoving);
  ASSERT_TRUE(TickUntil([&] { return launcher->AllBallArrived(); }, 120));
  EXPECT_EQ(controller->shotsSent, 3);  // the other seven are not fired this turn
  EXPECT_EQ(controller->arrived, 3);
  EXPECT_EQ(TextOf("ballArrivedNumText"), "x3");
  EXPECT_EQ(controller->pool.countInactive(), 3u);
  // Before any landing the balls go to where the arrived-ball image last stood.
  game::Ball* one = controller->pool.Take();
  EXPECT_NEAR(one->transform().position().x, target.x, 1e-4);
  EXPECT_NEAR(one->transform().position().y, target.y, 1e-4);
  // Thirty frames cover five firing intervals, enough for a volley that went on firing to show.
  engine->TickFrames(30);
  EXPECT_EQ(controller->shotsSent, 3);
}

TEST_F(BallGroupTest, AVolleyLandsAndCountsEveryBallBackOnce) {
  BuildScreen();
  launcher->ShootBall(3, Vec2{1, -3}.Normalized());  // straight into the floor
  // Waits for the firing to end as well as for the landings, so that a gap between two shots is
  // not taken for the end of the volley.
  ASSERT_TRUE(TickUntil([&] { return !launcher->isFiring() && launcher->AllBallArrived(); }));
  EXPECT_EQ(controller->arrived, 3);
  EXPECT_TRUE(launcher->arrivedBallUI()->activeSelf());
  EXPECT_NEAR(launcher->ArrivedBallUIPostion.x, controller->landingX, 1e-5);
  // A ball finished a second time (a recall overtaking its glide) is not counted again.
  game::Ball* again = controller->pool.Take();
  launcher->RemoveBall(*again);
  EXPECT_EQ(controller->arrived, 3);
  // Sets up the next turn: the launch point moves to the landing place, the count goes back to 0
  // and the arrived-ball image is hidden.
  launcher->SetBallUIPostion(true);
  EXPECT_NEAR(LaunchPoint().x, controller->landingX, 1e-4);
  EXPECT_EQ(TextOf("ballArrivedNumText"), "x0");
  EXPECT_FALSE(launcher->arrivedBallUI()->activeSelf());
}

TEST_F(BallGroupTest, AFrozenVolleyStandsStillAndFiringGoesOnWhenTheLauncherIsShownAgain) {
  BuildScreen();
  launcher->ShootBall(6, {0, 1});
  engine->TickFrames(7);  // two balls out
  game::Ball* first = LauncherBalls().front();
  launcher->StopAllBall();
  // The two steps act on different things: StopAllBall holds the balls, while the hidden launcher
  // keeps its remaining four shots until it is shown again.
  launcher->gameObject().SetActive(false);  // another panel covers the level
  const Vec2 at = first->transform().position();
  engine->TickFrames(60);
  EXPECT_EQ(first->transform().position(), at);
  EXPECT_EQ(controller->shotsSent, 2);
  launcher->gameObject().SetActive(true);
  launcher->MoveAllBall();
  // The four balls still to come need at most 24 frames, so 40 leave room.
  engine->TickFrames(40);
  EXPECT_EQ(controller->shotsSent, 6);
  EXPECT_GT(first->transform().position().y, at.y);
}

TEST_F(BallGroupTest, LaunchImagesAndCounters) {
  BuildScreen();
  launcher->ballUI()->transform().SetPosition({1.5f, LaunchPoint().y});
  launcher->SetInitPos();
  EXPECT_NEAR(LaunchPoint().x, 0, 1e-5);
  launcher->SetArrivedBallUIPostion(-1.25f);
  EXPECT_TRUE(launcher->arrivedBallUI()->activeSelf());
  EXPECT_NEAR(launcher->arrivedBallUI()->transform().position().x, -1.25f, 1e-5);
  EXPECT_NEAR(launcher->arrivedBallUI()->transform().position().y, LaunchPoint().y, 1e-5);
  launcher->ReSetBallUI();
  EXPECT_NEAR(launcher->arrivedBallUI()->transform().position().x, 0, 1e-5);
  launcher->SetBallUINum(50);
  launcher->SetBallArrivedNum(12);
  EXPECT_EQ(TextOf("ballNumText"), "x50");
  EXPECT_EQ(TextOf("ballArrivedNumText"), "x12");
}

// The count under the landed balls stays on the board by either wall, and sits right under
// the balls elsewhere.
TEST_F(BallGroupTest, TheBallCountStaysInsideTheBoardByAWall) {
  BuildScreen();
  launcher->SetBallArrivedNum(100);
  constexpr float kHalfBoard = 540.0f / 192.0f;  // world units from the middle to a wall
  // A ball at 2.74 is about 0.07 from the wall at 540 / 192 = 2.8125. The count must end before
  // 2.7125 on either side, so it cannot stay centred under such a ball and has to shift inwards.
  for (float x : {-2.74f, 0.0f, 2.74f}) {
    SCOPED_TRACE(x);
    launcher->SetArrivedBallUIPostion(x);
    engine::GameObject* count = launcher->arrivedBallUI()->Find("ballArrivedNumText");
    ASSERT_NE(count, nullptr);
    Vec2 corners[4];
    count->transform().GetWorldCorners(corners);
    EXPECT_GT(corners[0].x, -kHalfBoard + 0.1f);
    EXPECT_LT(corners[2].x, kHalfBoard - 0.1f);
    if (x == 0) {
      EXPECT_NEAR((corners[0].x + corners[2].x) / 2, 0, 1e-4);
    }
  }
}

TEST_F(BallGroupTest, LevelStartGivesEveryBallBackAndStopsFiring) {
  BuildScreen();
  launcher->ShootBall(10, {0, 1});
  engine->TickFrames(13);
  // Unlike a recall, this needs no ticks: the three balls are already in the pool when the next
  // lines look.
  launcher->DestoryAllBall();
  EXPECT_TRUE(launcher->AllBallArrived());
  EXPECT_EQ(controller->pool.countInactive(), 3u);
  engine->TickFrames(30);
  EXPECT_EQ(controller->shotsSent, 3);
}

}  // namespace
}  // namespace level_test
