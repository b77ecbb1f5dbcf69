/*
 * Drives the input by injecting touches between ticks and reads back two views of them. The
 * gesture view is meant for the playing field: it shows one start, then held or moving frames,
 * then one release, and stays empty for a touch that began on the UI. The pointer view follows the
 * touch in either case. Injected events wait until the next tick, so several of them can fall into
 * one frame, and many cases here are about what that frame then shows.
 */
#include "engine/input/input.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/camera.h"
#include "support/engine_test.h"

namespace {

using engine::GestureType;
using engine::Input;
using engine::Vec2;
using testing_support::EngineTest;

// One frame of a script: the touches injected before it, and what the frame should show
// ("start", "up", "other" or "none") at which screen position.
struct Step {
  std::vector<std::pair<char, Vec2>> touches;  // 'd' down, 'm' move, 'u' up
  std::string expect;
  // Not compared when the expected result is "none", so such steps may leave it at zero.
  Vec2 at;
};

// Turns a missing gesture into a word of its own, so scripts can tell it from a held touch, which
// reads as "other".
std::string Describe(const std::optional<engine::Gesture>& g) {
  if (!g) return "none";
  switch (g->type) {
    case GestureType::TouchStart:
      return "start";
    case GestureType::TouchUp:
      return "up";
    case GestureType::Other:
      return "other";
  }
  return "?";
}

class InputTest : public EngineTest {
 protected:
  Input& input() { return engine->Get<Input>(); }

  // Injects everything a step lists before its single tick, so those events compete for one frame.
  void Run(const std::vector<Step>& script) {
    for (std::size_t i = 0; i < script.size(); ++i) {
      const Step& s = script[i];
      for (auto [kind, pos] : s.touches) {
        if (kind == 'd') input().InjectTouchDown(pos);
        if (kind == 'm') input().InjectTouchMove(pos);
        if (kind == 'u') input().InjectTouchUp(pos);
      }
      engine->Tick();
      auto g = input().currentGesture();
      EXPECT_EQ(Describe(g), s.expect) << "frame " << i;
      if (g && s.expect != "none") {
        EXPECT_EQ(g->screenPosition, s.at) << "frame " << i;
      }
    }
  }
};

// A start is never swallowed: when the release comes in the same frame, it is held back and shown
// in the next one. A release that comes with a move is reported at the final position. While a
// touch is down a second press changes nothing, not even the position, which stays at a.
TEST_F(InputTest, GesturesFrameByFrame) {
  struct Case {
    const char* name;
    std::vector<Step> script;
  };
  const Vec2 a{100, 1500}, b{300, 900}, c{700, 400};
  const std::vector<Case> cases = {
      {"nothing", {{{}, "none", {}}}},
      {"tap between two frames",
       {{{{'d', a}, {'u', a}}, "start", a}, {{}, "up", a}, {{}, "none", {}}}},
      {"drag",
       {{{{'d', a}}, "start", a},
        {{{'m', b}}, "other", b},
        {{}, "other", b},  // held still
        {{{'m', c}, {'u', c}}, "up", c},
        {{}, "none", {}}}},
      {"moves of one frame coalesce",
       {{{{'d', a}, {'m', b}, {'m', c}}, "start", a}, {{}, "other", c}}},
      {"release without a touch is ignored", {{{{'u', a}}, "none", {}}, {{{'m', a}}, "none", {}}}},
      {"second press while down is ignored",
       {{{{'d', a}}, "start", a}, {{{'d', b}}, "other", a}, {{{'u', c}}, "up", c}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Some scripts end with the touch still down, which would make the next one's first press or
    // release mean something else.
    input().Reset();
    Run(c.script);
  }
}

TEST_F(InputTest, WorldPointThroughTheCamera) {
  input().InjectTouchDown({540, 960});
  engine->Tick();
  EXPECT_EQ(input().currentGesture()->worldPoint, Vec2(0, 0));
  input().InjectTouchMove({0, 0});
  engine->Tick();
  // 1920 px show 10 units: 192 px a unit, y up.
  EXPECT_FLOAT_EQ(input().currentGesture()->worldPoint.x, -2.8125f);
  EXPECT_FLOAT_EQ(input().currentGesture()->worldPoint.y, 5.0f);
  // Half the screen size halves the pixels a unit, to 96, so the same corner stays at the same
  // world point. No touch is injected here: a held touch gets its world point worked out again on
  // each tick.
  engine->Get<engine::Camera>().SetScreenSize({540, 960});
  engine->Tick();
  EXPECT_FLOAT_EQ(input().currentGesture()->worldPoint.y, 5.0f);
  EXPECT_FLOAT_EQ(input().currentGesture()->worldPoint.x, -2.8125f);
}

// Where the touch goes down decides for its whole life. Leaving the bar does not bring the gesture
// to life, and entering it does not end one.
TEST_F(InputTest, TouchStartingOnUiGivesNoGestureForItsLife) {
  // The top 200 px are a button bar.
  input().SetUiHitTest([](Vec2 p) { return p.y < 200; });
  Run({{{{'d', {500, 100}}}, "none", {}},
       {{{'m', {500, 1200}}}, "none", {}},  // dragged off the button into the field
       {{{'u', {500, 1200}}}, "none", {}},
       // The next touch starts in the field and may move over the UI.
       {{{'d', {500, 1200}}}, "start", {500, 1200}},
       {{{'m', {500, 100}}}, "other", {500, 100}},
       {{{'u', {500, 100}}}, "up", {500, 100}}});
}

TEST_F(InputTest, PointerStateSeesEveryTouch) {
  input().SetUiHitTest([](Vec2) { return true; });  // the UI takes everything
  input().InjectTouchDown({10, 20});
  engine->Tick();
  EXPECT_FALSE(input().currentGesture());
  // Without a gesture the type still reads Other, the same as for a held touch, so only the
  // optional gesture tells the two apart.
  EXPECT_EQ(input().gestureType(), GestureType::Other);
  auto p = input().pointer();
  EXPECT_TRUE(p.isDown && p.pressedThisFrame && !p.releasedThisFrame);
  EXPECT_EQ(p.position, Vec2(10, 20));

  input().InjectTouchMove({30, 40});
  engine->Tick();
  p = input().pointer();
  // The pressed and released flags last one frame each, while the down state lasts from press to
  // release.
  EXPECT_TRUE(p.isDown && !p.pressedThisFrame && !p.releasedThisFrame);

  input().InjectTouchUp({50, 60});
  engine->Tick();
  p = input().pointer();
  EXPECT_TRUE(!p.isDown && !p.pressedThisFrame && p.releasedThisFrame);
  engine->Tick();
  p = input().pointer();
  EXPECT_TRUE(!p.isDown && !p.releasedThisFrame);
  EXPECT_EQ(p.position, Vec2(50, 60));  // kept after release
}

TEST_F(InputTest, ResetForgetsTheTouchAndTheQueue) {
  input().InjectTouchDown({1, 1});
  engine->Tick();
  // The release is still waiting in the queue when Reset comes. Neither it nor the touch may show
  // on the next tick, so no "up" gesture is reported for the forgotten touch.
  input().InjectTouchUp({1, 1});
  input().Reset();
  engine->Tick();
  EXPECT_FALSE(input().currentGesture());
  EXPECT_FALSE(input().pointer().isDown);
}

}  // namespace
