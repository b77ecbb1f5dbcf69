/*
 * Checks single tweens and the manager that runs them: timing to the frame, delays, loops,
 * callbacks, killing, and what happens when a target is hidden or destroyed. Tests tick the engine
 * in steps of 1/60 s and read either the moved object or a local variable written by the tween's
 * setter. A tween handle is a reference that may outlive its tween, target or engine, and several
 * tests use such a handle to show that nothing happens.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_manager.h"
#include "support/engine_test.h"

namespace {

using engine::Ease;
using engine::LoopType;
using engine::Tween;
using engine::TweenManager;
using engine::Vec2;

class TweenTest : public testing_support::EngineTest {
 protected:
  engine::GameObject& Make(const char* name = "obj") { return engine->scene().CreateObject(name); }
  float X(engine::GameObject& o) { return o.transform().localPosition().x; }
  // Ticks `n` frames of 1/60 s, counting them in `frame`.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      engine->Tick();
      ++frame;
    }
  }
  // Advances after each tick returns, which is why callbacks store frame + 1 as the frame they run
  // in.
  int frame = 0;
};

TEST_F(TweenTest, CompletesInTheFrameItsDurationEnds) {
  auto& obj = Make();
  int doneAt = -1;
  engine::LocalMoveXTo(obj, 10, 1.0f).SetEase(Ease::Linear).OnComplete([&] { doneAt = frame + 1; });
  Frames(30);
  EXPECT_NEAR(X(obj), 5, 1e-3);
  // Frame 59, one short of the full second: completion must not come early through rounding.
  Frames(29);
  EXPECT_EQ(doneAt, -1);
  Frames(1);
  EXPECT_EQ(doneAt, 60);
  EXPECT_FLOAT_EQ(X(obj), 10);
  // A finished tween leaves the manager by itself.
  EXPECT_EQ(TweenManager::Of().activeCount(), 0u);
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds) {
  auto& obj = Make();
  int doneAt = -1;
  Tween t =
      engine::LocalMoveXTo(obj, 10, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f).OnComplete([&] {
        doneAt = frame + 1;
      });
  Frames(15);
  EXPECT_FLOAT_EQ(X(obj), 0);  // still waiting
  // Moves the object while the delay still runs. The tween must then go from 4 to 10, whose
  // midpoint is 7; a start value read at creation would give 5.
  obj.transform().SetLocalPosition({4, 0});
  Frames(45);  // 0.5 s into the move, which started from 4
  EXPECT_NEAR(X(obj), 7, 1e-3);
  EXPECT_TRUE(t.IsActive());
  Frames(30);
  // 30 frames of delay plus 60 of movement.
  EXPECT_EQ(doneAt, 90);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, LoopTimingToTheFrame) {
  // Worked example: 1000 frames are 33 full loops and 10 frames. Restart is then at 10/30, while
  // yoyo is in its 34th pass, which runs backwards, at 1 - 10/30. A finished restart tween stays
  // at 1 and does not jump back to 0, and a finished yoyo rests at the start after an even number
  // of loops and at the end after an odd one.
  struct Case {
    const char* name;
    int loops;
    LoopType type;
    int frames;   // ticks of 1/60 s; each loop is 0.5 s = 30 frames
    float value;  // linear 0 → 1
    int steps;    // OnStepComplete calls so far
    bool completed;
  } cases[] = {
      {"restart mid second loop", 3, LoopType::Restart, 45, 0.5f, 1, false},
      {"restart at the end", 3, LoopType::Restart, 90, 1.0f, 3, true},
      {"restart one frame short", 3, LoopType::Restart, 89, 29.0f / 30, 2, false},
      {"yoyo on the way back", 2, LoopType::Yoyo, 40, 20.0f / 30, 1, false},
      {"yoyo ends at the start", 2, LoopType::Yoyo, 60, 0.0f, 2, true},
      {"yoyo odd count ends at the end", 3, LoopType::Yoyo, 90, 1.0f, 3, true},
      {"infinite restart", -1, LoopType::Restart, 1000, (1000 % 30) / 30.0f, 33, false},
      {"infinite yoyo", -1, LoopType::Yoyo, 1000, 1 - (1000 % 30) / 30.0f, 33, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    float value = -1;
    int steps = 0;
    bool completed = false;
    Tween t = TweenManager::Of()
                  .Float(0, 1, 0.5f, [&](float v) { value = v; })
                  .SetEase(Ease::Linear)
                  .SetLoops(c.loops, c.type)
                  .OnStepComplete([&] { ++steps; })
                  .OnComplete([&] { completed = true; });
    Frames(c.frames);
    EXPECT_NEAR(value, c.value, 1e-3);
    EXPECT_EQ(steps, c.steps);
    EXPECT_EQ(completed, c.completed);
    EXPECT_EQ(t.IsActive(), !c.completed);
    // The endless cases are still running here, and their callbacks hold references to locals of
    // this loop body, so they must stop before the next pass.
    t.Kill();
  }
}

TEST_F(TweenTest, UnscaledTweenRunsAtTimeScaleZeroAndScaledOneWaits) {
  auto& scaled = Make("scaled");
  auto& real = Make("real");
  engine->time().SetTimeScale(0);
  engine::LocalMoveXTo(scaled, 10, 1.0f);
  int doneAt = -1;
  engine::LocalMoveXTo(real, 10, 1.0f).SetUpdate(true).OnComplete([&] { doneAt = frame + 1; });
  Frames(60);
  EXPECT_EQ(doneAt, 60);
  EXPECT_FLOAT_EQ(X(real), 10);
  EXPECT_FLOAT_EQ(X(scaled), 0);
  // A tween held by a time scale of 0 still counts as active on its target.
  EXPECT_TRUE(TweenManager::Of().IsTweening(&scaled));
  // At double speed the scaled one catches up in half the real time.
  engine->time().SetTimeScale(2);
  // 30 frames at double speed make the full second the scaled tween still needs.
  Frames(30);
  EXPECT_FLOAT_EQ(X(scaled), 10);
  EXPECT_FALSE(TweenManager::Of().IsTweening(&scaled));
}

// Counts every touch of its value, so a call after destruction shows (ASan shows it too).
class Gauge : public engine::Component {
 public:
  float value = 0;
  // Points to a counter outside the component, so it can still be read after the component is
  // gone.
  int* touches = nullptr;
  float Get() {
    ++*touches;
    return value;
  }
  void Set(float v) {
    ++*touches;
    value = v;
  }
};

// A hidden object's tweens hold, on scaled and real time alike, also when a parent is what
// hides it; a tween without a target does not care.
TEST_F(TweenTest, TweensOfAHiddenObjectHoldUntilItShowsAgain) {
  // The child's tween runs on scaled time and the parent's on real time, while the third has no
  // target. Hiding the parent has to hold the first two and leave the third running.
  auto& parent = Make("parent");
  auto& child = engine->scene().CreateObject("child", &parent);
  int done = 0;
  engine::LocalMoveXTo(child, 10, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++done; });
  engine::LocalMoveXTo(parent, 10, 1.0f).SetEase(Ease::Linear).SetUpdate(true);
  float value = 0;
  TweenManager::Of().Float(0, 10, 1.0f, [&](float v) { value = v; }).SetEase(Ease::Linear);
  Frames(30);
  parent.SetActive(false);
  Frames(60);
  // Both stand where they were after 30 of their 60 frames, so the hidden frames did not count.
  EXPECT_NEAR(X(child), 5, 1e-3);
  EXPECT_NEAR(X(parent), 5, 1e-3);
  EXPECT_EQ(done, 0);
  EXPECT_NEAR(value, 10, 1e-3);
  parent.SetActive(true);
  // The remaining 30 frames are enough to finish: a held tween resumes from where it stopped.
  Frames(30);
  EXPECT_NEAR(X(child), 10, 1e-3);
  EXPECT_NEAR(X(parent), 10, 1e-3);
  EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, TweenOfADestroyedTargetNeverTouchesItNorCallsBack) {
  auto& obj = Make();
  int touches = 0;
  auto& gauge = obj.AddComponent<Gauge>();
  gauge.touches = &touches;
  Gauge* g = &gauge;
  std::vector<std::string> calls;
  Tween t = TweenManager::Of()
                .To(
                    g, [g] { return g->Get(); }, [g](float v) { g->Set(v); }, 1.0f, 1.0f)
                .OnUpdate([&] { calls.push_back("update"); })
                .OnComplete([&] { calls.push_back("complete"); })
                .OnKill([&] { calls.push_back("kill"); });
  // Its delay of 0.5 s is still running when the object is destroyed after 10 frames, so a waiting
  // tween is covered as well as a running one and one placed in a sequence.
  Tween move = engine::ScaleTo(obj, 2.0f, 1.0f).SetDelay(0.5f);
  auto seq = TweenManager::Of().NewSequence();
  seq.Append(engine::RotateTo(obj, 90, 1.0f));
  Frames(10);
  EXPECT_EQ(calls.size(), 10u);
  engine->scene().Destroy(obj);
  Frames(1);  // the destroy lands at the end of this frame
  // Taken after the frame in which the object dies, since the tween may still touch it during that
  // frame.
  int touchesAtDeath = touches;
  calls.clear();
  Frames(60);
  EXPECT_EQ(touches, touchesAtDeath);
  // Even the kill callback stays silent when a tween ends because its target was destroyed.
  EXPECT_TRUE(calls.empty());
  EXPECT_FALSE(t.IsActive());
  EXPECT_FALSE(move.IsActive());
  t.SetEase(Ease::InQuad).Kill(true);  // stale references are harmless
}

TEST_F(TweenTest, CallbackOrder) {
  std::vector<std::string> log;
  auto record = [&](const char* what) { return [&log, what] { log.push_back(what); }; };
  TweenManager::Of()
      .Float(0, 1, 2.0f / 60, [](float) {})
      .SetLoops(2)
      .OnStart(record("start"))
      .OnUpdate(record("update"))
      .OnStepComplete(record("step"))
      .OnComplete(record("complete"))
      .OnKill(record("kill"));
  // Two loops of two frames give four updates. In a loop's last frame the update comes before the
  // step, and at the very end completion comes before the kill. The fifth tick must add nothing.
  Frames(5);
  EXPECT_EQ(log, (std::vector<std::string>{"start", "update", "update", "step", "update", "update",
                                           "step", "complete", "kill"}));
}

TEST_F(TweenTest, KillWithAndWithoutComplete) {
  auto& obj = Make();
  std::vector<std::string> log;
  Tween a = engine::LocalMoveXTo(obj, 10, 1.0f)
                .SetDelay(1.0f)
                .OnComplete([&] { log.push_back("a complete"); })
                .OnKill([&] { log.push_back("a kill"); });
  Tween b = TweenManager::Of()
                .Float(0, 1, 1.0f, [](float) {})
                .OnComplete([&] { log.push_back("b complete"); })
                .OnKill([&] { log.push_back("b kill"); });
  Frames(2);
  a.Kill(true);  // not started yet: jumps to the end all the same
  // A plain kill skips the completion callback but still reports the kill.
  b.Kill();
  EXPECT_FLOAT_EQ(X(obj), 10);
  EXPECT_EQ(log, (std::vector<std::string>{"a complete", "a kill", "b kill"}));
  // The tween is already gone, so a second kill must not repeat its callbacks.
  a.Kill(true);
  EXPECT_EQ(log.size(), 3u);
}

TEST_F(TweenTest, KillFromInsideItsOwnCallbackStopsIt) {
  int updates = 0;
  // Declared before the tween is made, because the setter captures the handle by reference and
  // kills its own tween through it.
  Tween t;
  t = TweenManager::Of().Float(0, 1, 1.0f, [&](float) {
    if (++updates == 3) t.Kill();
  });
  Frames(10);
  EXPECT_EQ(updates, 3);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, IsTweeningAndKillAllByTarget) {
  auto& a = Make("a");
  auto& b = Make("b");
  engine::MoveTo(a, {1, 1}, 1.0f);
  engine::AnchorPosTo(a.transform(), {5, 5}, 1.0f);
  engine::ScaleTo(b, 3.0f, 1.0f);
  auto seq = TweenManager::Of().NewSequence();
  seq.Append(engine::RotateTo(a, 45, 1.0f));
  // A transform and its object name the same target.
  EXPECT_TRUE(TweenManager::Of().IsTweening(&a));
  EXPECT_TRUE(TweenManager::Of().IsTweening(&a.transform()));
  // Counts the two free tweens on the object. The rotation belongs to a sequence and is not in the
  // count, though it is stopped too.
  EXPECT_EQ(TweenManager::Of().KillAll(&a.transform(), true), 2);
  EXPECT_FALSE(TweenManager::Of().IsTweening(&a));
  EXPECT_EQ(a.transform().anchoredPosition(), (Vec2{5, 5}));
  Frames(60);
  // Completion is not applied to the tween inside the sequence, so the rotation stays at 0 instead
  // of jumping to 45.
  EXPECT_FLOAT_EQ(a.transform().localRotation(), 0);  // stopped inside the sequence
  EXPECT_FLOAT_EQ(b.transform().localScale().x, 3);
}

TEST_F(TweenTest, IntTweenRoundsAndEndsOnTheTarget) {
  std::vector<int> seen;
  TweenManager::Of().Int(0, 7, 0.25f, [&](int v) { seen.push_back(v); }).SetEase(Ease::Linear);
  Frames(20);
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back(), 7);
  // Rounding may repeat a number but must not step back.
  for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_LE(seen[i - 1], seen[i]);
}

TEST_F(TweenTest, TweensMadeInACallbackWaitForTheNextFrame) {
  // Starts at a value the tween cannot produce, so -1 means its setter has not run yet.
  float inner = -1;
  TweenManager::Of().Float(0, 1, 1.0f / 60, [](float) {}).OnComplete([&] {
    TweenManager::Of().Float(0, 1, 2.0f / 60, [&](float v) { inner = v; }).SetEase(Ease::Linear);
  });
  Frames(1);
  EXPECT_FLOAT_EQ(inner, -1);
  Frames(1);
  // The inner tween's first update comes in the second tick and covers one of its two frames,
  // hence 0.5.
  EXPECT_NEAR(inner, 0.5f, 1e-4);
}

TEST_F(TweenTest, ReferenceFromAnEarlierEngineIsHarmless) {
  Tween old = TweenManager::Of().Float(0, 1, 1.0f, [](float) {});
  RestartEngine();
  // This is the first tween of the new engine, just as the old one was in its own. A handle
  // matched by position alone would kill it by mistake.
  Tween fresh = TweenManager::Of().Float(0, 1, 1.0f, [](float) {});
  EXPECT_FALSE(old.IsActive());
  old.Kill();
  EXPECT_TRUE(fresh.IsActive());
}

}  // namespace
