/*
 * Checks coroutines run by components: how long their waits last in real time, how nested routines
 * are ordered, and when an owner's end stops them. Test routines record marks or set a flag as
 * they resume, and the tests tick the engine and read those fields afterwards. A counter raised by
 * a local's destructor shows that a stopped routine's frame was freed and not merely left
 * suspended. Cases that alter the time scale or remove owners restart the engine first.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "support/engine_test.h"

namespace {

using engine::Routine;

// Records the real time at which each step of its routine ran.
class Waiter : public engine::Component {
 public:
  // What a mark means depends on the routine: a real time in Scaled and Realtime, a frame number
  // in Frames, a plain sequence number in Inner and Outer.
  std::vector<double> marks;
  bool finished = false;
  int* destroyedCounter = nullptr;

  double Now() { return engine().time().realtimeSinceStartup(); }

  Routine Scaled(double s) {
    co_await engine::WaitForSeconds(s);
    marks.push_back(Now());
    finished = true;
  }
  Routine Realtime(double s) {
    co_await engine::WaitForSecondsRealtime(s);
    marks.push_back(Now());
    finished = true;
  }
  Routine Frames(int n) {
    for (int i = 0; i < n; ++i) {
      co_await engine::NextFrame();
      marks.push_back(static_cast<double>(engine().time().frameCount()));
    }
    finished = true;
  }
  Routine Inner() {
    co_await engine::WaitForSeconds(0.1);
    marks.push_back(1);
  }
  Routine Outer() {
    marks.push_back(0);
    // Outer stays suspended until Inner has finished, which puts mark 1 between 0 and 2.
    co_await Inner();
    marks.push_back(2);
    finished = true;
  }
};

// Sets a flag from a local's destructor: proves a stopped routine's frame was destroyed.
struct Sentinel {
  int* counter;
  ~Sentinel() { ++*counter; }
};

class Holder : public engine::Component {
 public:
  int destroyed = 0;
  bool resumed = false;
  Routine Hold() {
    Sentinel s{&destroyed};
    co_await engine::WaitForSeconds(1.0);
    resumed = true;
  }
};

class RoutineTest : public testing_support::EngineTest {
 protected:
  Waiter& MakeWaiter() { return engine->scene().CreateObject("w").AddComponent<Waiter>(); }
};

struct TimedCase {
  const char* name;
  bool realtime;
  double wait;
  float timeScale;
  double expectedRealSeconds;
};

TEST_F(RoutineTest, WaitsEndAfterTheRightRealTime) {
  const TimedCase cases[] = {
      {"scaled at 1", false, 0.1, 1.0f, 0.1},
      {"scaled at 2 ends after half", false, 0.1, 2.0f, 0.05},
      {"scaled at 0.5 takes double", false, 0.1, 0.5f, 0.2},
      {"real time ignores the scale", true, 0.1, 2.0f, 0.1},
      {"real time runs at scale 0", true, 0.5, 0.0f, 0.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Gives the case a fresh engine; objects and references from the previous case must not be
    // used after this.
    RestartEngine();
    engine->time().SetTimeScale(c.timeScale);
    Waiter& w = MakeWaiter();
    double start = w.Now();
    w.StartRoutine(c.realtime ? w.Realtime(c.wait) : w.Scaled(c.wait));
    // The bound turns a wait that never ends into a failed assertion instead of a hang.
    for (int i = 0; i < 120 && !w.finished; ++i) engine->Tick();
    ASSERT_TRUE(w.finished);
    // A scaled wait of 0.1 at scale 0.5 should take 0.1 / 0.5 = 0.2 real seconds. The tolerance is
    // there because a wait can only end on a tick.
    EXPECT_NEAR(w.marks[0] - start, c.expectedRealSeconds, 1.0 / 120);
  }
}

TEST_F(RoutineTest, ScaledWaitNeverEndsAtTimeScaleZero) {
  engine->time().SetTimeScale(0);
  Waiter& w = MakeWaiter();
  w.StartRoutine(w.Scaled(0.1));
  engine->TickFrames(300);
  EXPECT_FALSE(w.finished);
}

TEST_F(RoutineTest, NextFrameResumesOncePerFrame) {
  Waiter& w = MakeWaiter();
  auto start = engine->time().frameCount();
  w.StartRoutine(w.Frames(3));
  EXPECT_TRUE(w.marks.empty());  // nothing before the next frame
  engine->TickFrames(3);
  ASSERT_EQ(w.marks.size(), 3u);
  EXPECT_EQ(w.marks[0], static_cast<double>(start + 1));
  EXPECT_EQ(w.marks[2], static_cast<double>(start + 3));
}

TEST_F(RoutineTest, AwaitedRoutineRunsToItsEndFirst) {
  Waiter& w = MakeWaiter();
  w.StartRoutine(w.Outer());
  // StartRoutine runs the routine up to its first real wait before returning, so mark 0 is there
  // without a Tick.
  EXPECT_EQ(w.marks, (std::vector<double>{0}));
  engine->TickSeconds(0.2);
  EXPECT_EQ(w.marks, (std::vector<double>{0, 1, 2}));
  EXPECT_TRUE(w.finished);
}

TEST_F(RoutineTest, RoutinesStopWithTheirOwner) {
  struct Case {
    const char* name;
    int action;  // 0 destroy object, 1 deactivate object, 2 StopAllRoutines, 3 destroy component
  };
  for (Case c : {Case{"destroyed", 0}, Case{"deactivated", 1}, Case{"stopped", 2},
                 Case{"component destroyed", 3}}) {
    SCOPED_TRACE(c.name);
    RestartEngine();
    auto& obj = engine->scene().CreateObject("h");
    Holder& h = obj.AddComponent<Holder>();
    int destroyed = 0;
    // The lambda takes parameters instead of captures because parameters are kept in the coroutine
    // frame, while the lambda object itself is gone after this statement and captures read later
    // would dangle.
    h.StartRoutine([](Holder& self, int* counter) -> Routine {
      Sentinel s{counter};
      co_await engine::WaitForSeconds(1.0);
      self.resumed = true;
    }(h, &destroyed));
    engine->Tick();
    // Two of the actions destroy the component, so it is checked through a handle afterwards.
    engine::Handle<Holder> handle(&h);
    switch (c.action) {
      case 0:
        engine->scene().Destroy(obj);
        break;
      case 1:
        obj.SetActive(false);
        break;
      case 2:
        h.StopAllRoutines();
        break;
      case 3:
        obj.DestroyComponent(h);
        break;
    }
    // Twice the routine's wait, so a routine that had survived would have resumed by now.
    engine->TickSeconds(2.0);
    EXPECT_EQ(destroyed, 1) << "the routine's frame must be destroyed";
    if (Holder* alive = handle.Get()) {
      EXPECT_FALSE(alive->resumed);
    }
    if (c.action == 1) {
      obj.SetActive(true);
      engine->TickSeconds(2.0);
      // The plain reference is still valid here because this action only deactivates the object.
      EXPECT_FALSE(h.resumed) << "a stopped routine does not come back";
    }
  }
}

TEST_F(RoutineTest, DelayCallFiresOnceUnlessTheOwnerGoes) {
  auto& a = engine->scene().CreateObject("a");
  auto& b = engine->scene().CreateObject("b");
  int fired = 0, firedB = 0;
  a.AddComponent<Waiter>().DelayCall(0.5, [&] { ++fired; });
  b.AddComponent<Waiter>().DelayCall(0.5, [&] { ++firedB; });
  engine->TickSeconds(0.25);
  // Half way through the delay, so the call is still pending when its owner goes.
  engine->scene().Destroy(b);
  engine->TickSeconds(1.0);
  EXPECT_EQ(fired, 1);
  EXPECT_EQ(firedB, 0);
}

TEST_F(RoutineTest, InactiveObjectCannotStartRoutines) {
  auto& obj = engine->scene().CreateObject("x");
  Waiter& w = obj.AddComponent<Waiter>();
  obj.SetActive(false);
  // A returned id of 0 means that nothing was started.
  EXPECT_EQ(w.StartRoutine(w.Scaled(0.1)), 0u);
}

}  // namespace
