#include "game/level/shoot_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/camera.h"
#include "engine/fx/line_renderer.h"
#include "engine/input/input.h"
#include "engine/input/keyboard.h"
#include "game/analytics/analytic_manager.h"
#include "game/data/status_manager.h"
#include "game/level/aim_host.h"
#include "launcher_fixture.h"

namespace level_test {
namespace {

// The cancel sign of the level screen, as the aim line leaves it.
class FakeAimHost : public engine::Component, public game::AimHost {
 public:
  bool group = false, cancel = false, select = false, flat = false;
  void ShowCancelGroup() override { group = true; }
  void HideCancelGroup() override { group = false; }
  void ShowCancel() override { cancel = true; }
  void HideCancel() override { cancel = false; }
  void ShowCancelSelect() override { select = true; }
  void HideCancelSelect() override { select = false; }
  void ShowTooFlat(bool on) override { flat = on; }
  bool TakesKeys() const override { return keys; }
  bool keys = true;
};

class ShootLineTest : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    BuildScreen();
    host = &screen->AddComponent<FakeAimHost>();
    engine::GameObject& aim = Node(*screen, "ShootLine", {0, 0}, {0, 0});
    for (const char* name : {"line1", "line2", "line3", "line4"}) {
      Node(aim, name, {0, 0}, {0, 0}).AddComponent<engine::LineRenderer>();
    }
    for (const char* name : {"ImgBall", "ImgBall1", "ImgBall2"}) {
      engine::GameObject& ghost = Node(aim, name, {0, 0}, {27, 27});
      ghost.AddComponent<engine::Image>().SetRaycastTarget(false);
      ghost.SetActive(false);  // hidden in the layout
    }
    line = &aim.AddComponent<game::ShootLine>();
    engine::EventBus::Of().Register<game::ShootStartEvent>(
        this, [this](game::ShootStartEvent& e) { shots.push_back(e.direction); });
    engine->Tick();
  }
  void TearDown() override {
    engine::EventBus::Of().UnregisterAll(this);
    LevelTest::TearDown();
  }

  engine::Camera& camera() { return engine->Get<engine::Camera>(); }
  engine::Input& input() { return engine->Get<engine::Input>(); }

  // The screen point `length` world units from the launch point at `degrees` from the right.
  Vec2 ScreenAt(float degrees, float length = 3) {
    return camera().WorldToScreen(LaunchPoint() + Vec2{length, 0}.Rotated(degrees));
  }
  void Press(Vec2 screen) {
    input().InjectTouchDown(screen);
    engine->Tick();
  }
  void DragTo(Vec2 screen) {
    input().InjectTouchMove(screen);
    engine->Tick();
  }
  void Release(Vec2 screen) {
    input().InjectTouchUp(screen);
    engine->Tick();
    engine->Tick();
  }
  void Key(engine::Key key, bool shift = false, int times = 1) {
    for (int i = 0; i < times; ++i) {
      engine->Get<engine::Keyboard>().InjectKeyDown(key, shift);
      engine->Tick();
    }
  }
  float FiredDegrees(std::size_t i) const {
    return std::atan2(shots[i].y, shots[i].x) * 57.2957795f;
  }
  Vec2 Point(int lineIndex, int point) {
    const auto& points = line->line(lineIndex)->positions();
    return static_cast<int>(points.size()) > point ? points[point] : Vec2{-99, -99};
  }
  bool GhostShown(int i) { return line->ghost(i)->gameObject().activeSelf(); }

  FakeAimHost* host = nullptr;
  game::ShootLine* line = nullptr;
  std::vector<Vec2> shots;
};

// Aims measured from the horizontal on the right (0) through straight up (90) to the left
// (180): 5 to 175 degrees are accepted; flatter upward aims keep the last accepted one.
TEST_F(ShootLineTest, AnglesAtTheBoundsAreAcceptedAndFlatterOnesFreezeTheAim) {
  struct Case {
    float degrees;
    float fired;  // the direction of the volley, degrees
  };
  const Case cases[] = {{5, 5}, {175, 175}, {60, 60}, {4, 60}, {177, 60}, {0.5f, 60}};
  for (const Case& c : cases) {
    shots.clear();
    Press(ScreenAt(60));
    DragTo(ScreenAt(c.degrees));
    Release(ScreenAt(c.degrees));
    ASSERT_EQ(shots.size(), 1u) << c.degrees;
    const float fired = std::atan2(shots[0].y, shots[0].x) * 57.2957795f;
    EXPECT_NEAR(fired, c.fired, 0.05f) << c.degrees;
    EXPECT_NEAR(shots[0].Length(), 1, 1e-5);
  }
}

// Left turns the aim towards the left wall, Right towards the right one, 2 degrees a press or
// half a degree with Shift, never flatter than the drag allows; Space or Enter fires. The first
// key starts from the last volley (straight up before any).
TEST_F(ShootLineTest, ArrowKeysTurnTheAimAndSpaceOrEnterFiresIt) {
  struct Step {
    const char* what;
    engine::Key turn;
    bool shift;
    int presses;
    engine::Key fire;
    float fired;
  };
  const Step steps[] = {
      {"straight up before any volley", engine::Key::Left, false, 0, engine::Key::Enter, 90},
      {"three steps left", engine::Key::Left, false, 3, engine::Key::Space, 96},
      {"two fine steps right", engine::Key::Right, true, 2, engine::Key::Enter, 95},
      {"held right stops at the flattest aim", engine::Key::Right, false, 60, engine::Key::Space,
       5},
      {"held left stops at the other bound", engine::Key::Left, false, 120, engine::Key::Space,
       175},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    shots.clear();
    Key(step.turn, step.shift, step.presses);
    EXPECT_TRUE(shots.empty()) << "turning does not fire";
    Key(step.fire);
    engine->Tick();
    ASSERT_EQ(shots.size(), 1u);
    EXPECT_NEAR(FiredDegrees(0), step.fired, 0.05f);
    EXPECT_FALSE(host->group) << "the cancel sign goes with the volley";
  }
  // Presses that come within one frame count each (a quick hand, or repeats in a slow frame).
  shots.clear();
  for (int i = 0; i < 3; ++i) engine->Get<engine::Keyboard>().InjectKeyDown(engine::Key::Right);
  engine->Tick();
  Key(engine::Key::Space);
  engine->Tick();
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_NEAR(FiredDegrees(0), 169, 0.05f);
}

// A key aim draws the very line a finger at the same angle draws.
TEST_F(ShootLineTest, AKeyAimDrawsTheLineOfADragAtTheSameAngle) {
  Press(ScreenAt(96));
  DragTo(ScreenAt(96, 4));
  const Vec2 dragged = Point(0, 1);
  Release(ScreenAt(96));
  ASSERT_EQ(shots.size(), 1u);
  // From that volley's direction, away and back.
  Key(engine::Key::Right, false, 3);
  EXPECT_TRUE(host->group) << "the cancel sign shows as for a drag";
  EXPECT_GT(Point(0, 1).x, dragged.x);
  Key(engine::Key::Left, false, 3);
  EXPECT_NEAR(Point(0, 1).x, dragged.x, 1e-3f);
  EXPECT_NEAR(Point(0, 1).y, dragged.y, 1e-3f);
}

TEST_F(ShootLineTest, KeysWaitWhileTheHostDoesNotTakeThemAndAFingerTakesOver) {
  host->keys = false;
  Key(engine::Key::Space);
  engine->Tick();
  EXPECT_TRUE(shots.empty());
  host->keys = true;
  Key(engine::Key::Left, false, 2);
  Press(ScreenAt(60));
  DragTo(ScreenAt(30));
  Key(engine::Key::Space);
  EXPECT_TRUE(shots.empty()) << "keys wait while a finger aims";
  Release(ScreenAt(30));
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_NEAR(FiredDegrees(0), 30, 0.05f);
}

// Too flat and the cancel zone show different signs: a flat aim is kept, not cancelled.
TEST_F(ShootLineTest, TooFlatShowsItsOwnSignAndKeepsTheLineAtTheLastAim) {
  Press(ScreenAt(60));
  DragTo(ScreenAt(60));
  EXPECT_TRUE(host->group);
  EXPECT_TRUE(host->cancel);
  EXPECT_FALSE(host->select);
  EXPECT_FALSE(host->flat);
  const Vec2 end = Point(0, 1);
  DragTo(ScreenAt(3));
  EXPECT_TRUE(host->flat);
  EXPECT_FALSE(host->select);
  EXPECT_FALSE(host->cancel);
  EXPECT_NEAR(Point(0, 1).x, end.x, 1e-4);
  EXPECT_NEAR(Point(0, 1).y, end.y, 1e-4);
}

TEST_F(ShootLineTest, ReleasingBelowTheLaunchPointCancels) {
  std::vector<std::string> reported;
  game::AnalyticManager::Instance().SetObserver(
      [&](const game::AnalyticOutcome& o) { reported.push_back(o.name); });
  Press(ScreenAt(60));
  DragTo(ScreenAt(60));
  DragTo(ScreenAt(-60, 0.5f));
  EXPECT_TRUE(host->select);
  EXPECT_FALSE(host->flat);
  EXPECT_EQ(Point(0, 0), Vec2{});
  EXPECT_EQ(Point(0, 1), Vec2{});
  Release(ScreenAt(-60, 0.5f));
  EXPECT_TRUE(shots.empty());
  EXPECT_FALSE(host->group);
  EXPECT_EQ(reported, std::vector<std::string>{"cancel_shoot"});
  // The player can aim again.
  Press(ScreenAt(120));
  Release(ScreenAt(120));
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_LT(shots[0].x, 0);
  EXPECT_EQ(reported.size(), 1u);  // a shot is no cancel
  game::AnalyticManager::Instance().SetObserver({});
}

TEST_F(ShootLineTest, NoVolleyBeforeAnyAimWasAccepted) {
  Press(ScreenAt(2));
  Release(ScreenAt(2));
  EXPECT_TRUE(shots.empty());
}

// Straight up from the launch point at x = 0: the first contact is under the top wall (its
// face at canvas y 960, world 5), less the swept circle's radius.
// At 30 degrees the path zigzags up between the side walls and stays above the floor.
TEST_F(ShootLineTest, GoldenAimDrawsThreeBouncesAndAShortFourthSegment) {
  ASSERT_TRUE(game::SaveManager::GetOnAimUse());
  Press(ScreenAt(30));
  DragTo(ScreenAt(30));
  const Vec2 start = LaunchPoint();
  EXPECT_NEAR(Point(0, 0).x, start.x, 1e-4);
  // Each segment starts where the last one ended, on a wall, with a ghost ball there.
  for (int i = 1; i < 4; ++i) EXPECT_EQ(Point(i, 0), Point(i - 1, 1)) << i;
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(GhostShown(i)) << i;
  EXPECT_NEAR(line->ghost(2)->transform().position().x, Point(2, 1).x, 1e-4);
  EXPECT_NEAR(Vec2::Distance(Point(3, 0), Point(3, 1)), 3, 1e-4);
  const float rightWall = 540.0f / kUnitsPerWorld;
  EXPECT_NEAR(Point(0, 1).x, rightWall, 0.02f);  // 30 degrees meets the right wall first
  EXPECT_GT(Point(1, 1).y, Point(0, 1).y);       // and goes on up after the bounce
}

TEST_F(ShootLineTest, WithoutGoldenAimOneSegmentAndAStubAfterTheBounce) {
  engine->Get<game::StatusManager>().useGoldAim = false;
  Press(ScreenAt(70));
  DragTo(ScreenAt(70));
  EXPECT_NEAR(Point(0, 1).x, 540.0f / kUnitsPerWorld, 0.02f);
  EXPECT_EQ(Point(1, 0), Point(0, 1));
  EXPECT_NEAR(Vec2::Distance(Point(1, 0), Point(1, 1)), 3, 1e-4);
  EXPECT_LT(Point(1, 1).x, Point(1, 0).x);  // reflected off the right wall
  EXPECT_FALSE(GhostShown(0));
  EXPECT_TRUE(GhostShown(1));
  EXPECT_FALSE(GhostShown(2));
  EXPECT_TRUE(line->line(2)->positions().empty());  // the golden segments are not drawn
}

// A ball lands where it reaches the floor line, so however the predicted path bounces (the
// top wall sends steep aims straight down), no point of it lies below that line and no ghost
// ball stands past it.
TEST_F(ShootLineTest, ThePredictedPathEndsOnTheFloorLine) {
  const float floorLine = -800.0f / kUnitsPerWorld;
  for (bool golden : {true, false}) {
    SCOPED_TRACE(golden ? "golden aim" : "plain aim");
    engine->Get<game::StatusManager>().useGoldAim = golden;
    int landed = 0;
    for (float degrees = 10; degrees <= 170; degrees += 8) {
      Press(ScreenAt(degrees));
      DragTo(ScreenAt(degrees));
      float lowest = 1e9f;
      for (int i = 0; i < (golden ? 4 : 2); ++i) {
        lowest = std::min({lowest, Point(i, 0).y, Point(i, 1).y});
      }
      EXPECT_GE(lowest, floorLine - 1e-4f) << degrees;
      landed += std::fabs(lowest - floorLine) < 1e-4f ? 1 : 0;
      for (int g = 0; g < 3; ++g) {
        if (!GhostShown(g)) continue;
        EXPECT_GE(line->ghost(g)->transform().position().y, floorLine - 1e-4f);
      }
      Release(camera().WorldToScreen(LaunchPoint() + Vec2{0, -1}));  // below: cancelled
    }
    // The plain line's stub after the first wall never comes down this far.
    if (golden) {
      EXPECT_GT(landed, 0) << "some aims reach the floor";
    }
  }
  EXPECT_TRUE(shots.empty());
}

// The plain line moves its start to the first contact while drawing; the release must still
// be judged against the launch point, or no shot ever fires without golden aim.
TEST_F(ShootLineTest, WithoutGoldenAimAReleaseAboveTheLaunchPointFires) {
  engine->Get<game::StatusManager>().useGoldAim = false;
  Press(ScreenAt(70));
  DragTo(ScreenAt(70));
  Release(ScreenAt(70));
  ASSERT_EQ(shots.size(), 1u);
  const float fired = std::atan2(shots[0].y, shots[0].x) * 57.2957795f;
  EXPECT_NEAR(fired, 70, 0.05f);
}

TEST_F(ShootLineTest, ALargerBallSkinPredictsAnEarlierContact) {
  Press(ScreenAt(90));
  game::SaveManager::SetTryBall(208);  // ballScale 1.3
  DragTo(ScreenAt(90, 2.5f));
  EXPECT_NEAR(line->size, 1.3f, 1e-6);
  // Aimed just short of the top corner, the larger circle meets the side wall sooner.
  const Vec2 toCorner = Vec2{540.0f / kUnitsPerWorld, 5} - LaunchPoint();
  const float degrees = std::atan2(toCorner.y, toCorner.x) * 57.2957795f;
  DragTo(ScreenAt(degrees - 1));
  const float bigHit = Point(0, 1).y;
  game::SaveManager::SetTryBall(-1);
  DragTo(ScreenAt(degrees - 1, 2.9f));
  EXPECT_LT(bigHit, Point(0, 1).y);
}

}  // namespace
}  // namespace level_test
