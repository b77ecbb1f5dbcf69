/*
 * Checks sequences, which place tweens, pauses and callbacks on one shared timeline. Helpers build
 * tweens and callbacks that log their name with the frame they fire in, so a test ticks the engine
 * a number of frames and compares the whole log. A tick is 1/60 s, which turns a time on the
 * timeline directly into an expected frame. Loops, easing, delay and real-time mode set on the
 * sequence act on the timeline as a whole.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/tween/sequence.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_manager.h"
#include "support/engine_test.h"

namespace {

using engine::Ease;
using engine::LoopType;
using engine::Sequence;
using engine::TweenManager;

class SequenceTest : public testing_support::EngineTest {
 protected:
  engine::GameObject& Make(const char* name) { return engine->scene().CreateObject(name); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      engine->Tick();
      ++frame;
    }
  }
  // A linear value tween that logs "name@frame" when it completes.
  engine::Tween Step(const std::string& name, float seconds) {
    return TweenManager::Of()
        .Float(0, 1, seconds, [](float) {})
        .SetEase(Ease::Linear)
        .OnComplete([this, name] { log.push_back(name + "@" + std::to_string(frame + 1)); });
  }
  std::function<void()> Mark(const std::string& name) {
    return [this, name] { log.push_back(name + "@" + std::to_string(frame + 1)); };
  }
  // Counts finished ticks. It grows after Tick returns, so a callback running inside a tick adds 1
  // to name the current frame.
  int frame = 0;
  std::vector<std::string> log;
};

TEST_F(SequenceTest, TimelineTimingToTheFrame) {
  Sequence seq = TweenManager::Of().NewSequence();
  // Append starts at the current end, Join starts together with the tween before it, and Insert
  // takes an absolute time without moving what is already placed. At 60 frames per second "d" ends
  // at 0.2 s, frame 12, and "c" at 0.75 s, frame 45. The callback at time 0 fires in the first
  // tick.
  seq.Append(Step("a", 0.5f))            // 0.0 - 0.5
      .Join(Step("b", 0.25f))            // 0.0 - 0.25
      .Append(Step("c", 0.25f))          // 0.5 - 0.75
      .AppendInterval(0.25f)             // to 1.0
      .AppendCallback(Mark("cb"))        // at 1.0
      .Insert(0.1f, Step("d", 0.1f))     // 0.1 - 0.2
      .InsertCallback(0, Mark("first"))  // at 0
      .OnComplete(Mark("seq"));
  EXPECT_FLOAT_EQ(seq.Duration(), 1.0f);
  // Ten frames more than the timeline needs, so an entry firing twice would show in the log.
  Frames(70);
  EXPECT_EQ(log, (std::vector<std::string>{"first@1", "d@12", "b@15", "a@30", "c@45", "cb@60",
                                           "seq@60"}));
}

TEST_F(SequenceTest, PrependIntervalAndDelayShiftTheWholeTimeline) {
  Sequence seq = TweenManager::Of().NewSequence();
  // The delay and the prepended pause add up: 0.25 + 0.25 + 0.5 = 1 s, so both entries land on
  // frame 60.
  seq.Append(Step("a", 0.5f)).PrependInterval(0.25f).SetDelay(0.25f).OnComplete(Mark("seq"));
  Frames(70);
  EXPECT_EQ(log, (std::vector<std::string>{"a@60", "seq@60"}));
}

TEST_F(SequenceTest, RestartLoopsReplayChildrenFromTheirStartValues) {
  auto& obj = Make("o");
  obj.transform().SetLocalPosition({2, 0});
  Sequence seq = TweenManager::Of().NewSequence();
  seq.Append(engine::LocalMoveXTo(obj, 4, 0.5f).SetEase(Ease::Linear))
      .Append(engine::LocalMoveXTo(obj, 10, 0.5f).SetEase(Ease::Linear))
      .AppendCallback(Mark("end"))
      .SetLoops(3, LoopType::Restart)
      .OnStepComplete(Mark("step"))
      .OnComplete(Mark("done"));
  Frames(45);  // second half of the first loop: 4 → 10
  EXPECT_NEAR(obj.transform().localPosition().x, 7, 1e-3);
  Frames(30);  // 0.25 s into the second loop: back on the first move, 2 → 4
  EXPECT_NEAR(obj.transform().localPosition().x, 3, 1e-3);
  // Frame 180 in total, the end of the third loop. At each loop's end the timeline's own callback
  // comes before the step callback, and completion comes last.
  Frames(105);
  EXPECT_FLOAT_EQ(obj.transform().localPosition().x, 10);
  EXPECT_EQ(log, (std::vector<std::string>{"end@60", "step@60", "end@120", "step@120", "end@180",
                                           "step@180", "done@180"}));
}

TEST_F(SequenceTest, YoyoPlaysBackwardsAndInfiniteNeverCompletes) {
  auto& obj = Make("o");
  Sequence seq = TweenManager::Of().NewSequence();
  seq.Append(engine::LocalMoveXTo(obj, 10, 0.5f).SetEase(Ease::Linear))
      .SetLoops(-1, LoopType::Yoyo)
      .OnComplete(Mark("done"));
  Frames(40);  // 10 frames into the way back
  // Of 40 frames, 30 go out and 10 come back, leaving 20/30 of the distance.
  EXPECT_NEAR(obj.transform().localPosition().x, 10 * 20.0f / 30, 1e-3);
  Frames(20);
  EXPECT_NEAR(obj.transform().localPosition().x, 0, 1e-3);
  Frames(600);
  EXPECT_TRUE(seq.IsActive());
  EXPECT_TRUE(log.empty());
  // Killing with completion fires the callback even on an endless sequence. It runs outside a
  // tick, after 660 frames, and is therefore logged as 661.
  seq.Kill(true);
  EXPECT_EQ(log, (std::vector<std::string>{"done@661"}));
}

TEST_F(SequenceTest, EaseAppliesToTheWholeTimeline) {
  float value = 0;
  Sequence seq = TweenManager::Of().NewSequence();
  seq.Append(
         TweenManager::Of().Float(0, 1, 1.0f, [&](float v) { value = v; }).SetEase(Ease::Linear))
      .SetEase(Ease::InQuad);
  Frames(30);
  // Halfway through, InQuad turns 0.5 into 0.25, and the linear child is placed at that eased
  // time.
  EXPECT_NEAR(value, 0.25f, 1e-3);
}

TEST_F(SequenceTest, NestedSequenceAndUnscaledTime) {
  Sequence inner = TweenManager::Of().NewSequence();
  inner.Append(Step("x", 0.25f)).AppendCallback(Mark("inner"));
  Sequence outer = TweenManager::Of().NewSequence();
  // Real time set on the outer sequence carries its children along, the nested one included,
  // although the time scale is 0. The nested tween ends at 0.25 + 0.25 = 0.5 s, frame 30, and "y"
  // at 0.75 s, frame 45.
  outer.AppendInterval(0.25f)
      .Append(inner)
      .Append(Step("y", 0.25f))
      .SetUpdate(true)
      .OnComplete(Mark("outer"));
  engine->time().SetTimeScale(0);
  Frames(50);
  EXPECT_EQ(log, (std::vector<std::string>{"x@30", "inner@30", "y@45", "outer@45"}));
}

TEST_F(SequenceTest, ATweenPlacedInASequenceNoLongerPlaysOnItsOwn) {
  float value = 0;
  engine::Tween t = TweenManager::Of().Float(0, 1, 0.5f, [&](float v) { value = v; });
  Sequence seq = TweenManager::Of().NewSequence();
  seq.AppendInterval(1.0f).Append(t);
  // The second placement is ignored with a log message, so the duration stays 1.0 + 0.5 and does
  // not become 2.0.
  seq.Append(t);  // placed once only
  EXPECT_FLOAT_EQ(seq.Duration(), 1.5f);
  // These 60 frames cover just the pause. Playing on its own, the tween would have finished after
  // 30.
  Frames(60);
  EXPECT_FLOAT_EQ(value, 0);
  Frames(30);
  EXPECT_FLOAT_EQ(value, 1);
  EXPECT_TRUE(LogContains("placed once"));
}

}  // namespace
