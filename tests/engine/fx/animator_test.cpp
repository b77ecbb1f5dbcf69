#include "engine/fx/animator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "support/engine_test.h"

namespace {

// "pop": 1 s, scales the child "Icon" from 1 to 2 and fires "half" at 0.5 s and "end" at 1 s,
// then goes on to "idle". "spin": 0.5 s, loops, turns the object a half turn and fires "tick"
// at its start.
const char* kController = R"({
  "name": "test",
  "states": [
    {"name": "pop", "next": "idle", "clip": {"name": "pop", "length": 1,
      "tracks": [{"path": "Icon", "property": "scale", "keys": [[0, 1], [1, 2]]}],
      "events": [{"time": 0.5, "function": "half"}, {"time": 1, "function": "end"}]}},
    {"name": "idle", "clip": {"name": "idle", "length": 1, "loop": true}},
    {"name": "spin", "clip": {"name": "spin", "length": 0.5, "loop": true,
      "tracks": [{"property": "rotation", "keys": [[0, 0], [0.5, 180]]}],
      "events": [{"time": 0, "function": "tick"}]}}
  ]})";

class AnimatorTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    auto controller = std::make_shared<engine::AnimatorController>();
    ASSERT_EQ(engine::ParseAnimatorController(nlohmann::json::parse(kController), *controller), "");
    engine::GameObject& root = engine->scene().CreateObject("Root");
    icon = &engine->scene().CreateObject("Icon", &root);
    animator = &root.AddComponent<engine::Animator>();
    animator->SetController(controller);
    animator->AddEventListener(
        [this](const engine::AnimationEvent& e) { fired.push_back(e.functionName); });
  }
  std::string State() const { return animator->GetCurrentStateInfo(0).name; }

  engine::Animator* animator = nullptr;
  engine::GameObject* icon = nullptr;
  std::vector<std::string> fired;
};

TEST_F(AnimatorTest, AClipWritesItsTracksFiresEachEventOnceAndMovesOn) {
  animator->Play("pop");
  animator->Advance(0.25f);
  EXPECT_NEAR(icon->transform().localScale().x, 1.25f, 1e-4f);
  EXPECT_TRUE(fired.empty());
  animator->Advance(0.25f);  // exactly on the event's time
  EXPECT_EQ(fired, (std::vector<std::string>{"half"}));
  animator->Advance(0.7f);  // past the end: the last frame, the end event, then the next state
  EXPECT_NEAR(icon->transform().localScale().x, 2, 1e-4f);
  EXPECT_EQ(fired, (std::vector<std::string>{"half", "end"}));
  EXPECT_EQ(State(), "idle");
  animator->Advance(3);
  EXPECT_EQ(fired.size(), 2u) << "a finished clip fires nothing again";
}

TEST_F(AnimatorTest, ALoopFiresAgainEachPassAndSpeedScalesTime) {
  animator->Play("spin");
  animator->Advance(0.125f);
  EXPECT_NEAR(animator->gameObject().transform().localRotation(), 45, 1e-3f);
  EXPECT_EQ(fired, (std::vector<std::string>{"tick"})) << "an event at 0 fires on the first pass";
  animator->Advance(1.0f);  // two more passes
  EXPECT_EQ(fired.size(), 3u);
  EXPECT_NEAR(animator->GetCurrentStateInfo(0).normalizedTime, 2.25f, 1e-4f);
  animator->SetSpeed(2);
  animator->Advance(0.0625f);  // a quarter of a pass at double speed
  EXPECT_NEAR(animator->GetCurrentStateInfo(0).normalizedTime, 2.5f, 1e-4f);
  EXPECT_TRUE(animator->IsPlaying());
}

TEST_F(AnimatorTest, PlayingAgainStartsOverAndUnknownStatesAreIgnored) {
  animator->Play("pop");
  animator->Advance(0.75f);
  animator->Play("pop", 0, 0.6f);
  animator->Advance(0.15f);
  EXPECT_EQ(fired, (std::vector<std::string>{"half"})) << "the replay starts after the half event";
  EXPECT_NEAR(icon->transform().localScale().x, 1.75f, 1e-4f);
  animator->Play("no-such-state");
  EXPECT_EQ(State(), "pop");
}

}  // namespace
