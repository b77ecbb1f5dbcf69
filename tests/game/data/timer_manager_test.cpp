/*
 * Drives the timer manager with engine ticks and checks the remaining times, the events sent and
 * what is stored. The record is loaded before the timers are initialised, because saved timers
 * come from its timerList. A timer started in the current run follows real time, while one resumed
 * from the save follows scaled frame time. When a timer runs out it leaves the list and the stored
 * record first, and its end event follows; the end of "BOOSTER" also clears the streak.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "engine/events/event_bus.h"
#include "game/data/data_events.h"
#include "game/data/save_manager.h"
#include "game/data/timer_manager.h"
#include "save_test_support.h"

namespace game_test {
namespace {

using game::SaveManager;
using game::TimerManager;

class TimerManagerTest : public SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    Start();
  }
  // The start-up order: record, then timers.
  void Start() {
    Load();
    Timers().initTimer();
  }
  void Restart() {
    RestartEngine();
    Start();
  }
  TimerManager& Timers() { return engine->Get<TimerManager>(); }
  // Runs `seconds` of real time in frames of `frame` seconds (long spans in few frames).
  void Advance(double seconds, double frame) {
    // The small margin absorbs rounding in the sum. Ten steps of 0.1 add up to just under 1, and
    // without the margin an eleventh frame would run. A span that is not a multiple of the frame
    // is rounded up to whole frames.
    for (double done = 0; done + 1e-9 < seconds; done += frame) engine->Tick(frame);
  }
  float Remaining(const std::string& key) {
    for (const auto& t : Timers().timerList()) {
      if (t.timerKey == key) return t.delayTime;
    }
    // ASSERT macros cannot be used in a function that returns a value, so a missing timer is
    // recorded as a failure and 0 is returned.
    ADD_FAILURE() << "no timer " << key;
    return 0;
  }
  // What listeners see, in order: "tick KEY" / "end KEY" with the record's time.
  struct Heard {
    std::string what;
    float timer;
    // The address of the event object, kept only to compare whether the same one is sent again; it
    // is not to be dereferenced after the handler returns.
    const void* record;
  };
  void Listen() {
    heard_.clear();
    auto& bus = engine::EventBus::Of();
    bus.Register<game::TimerEvent>(this, [this](game::TimerEvent& e) {
      heard_.push_back({"tick " + e.key, e.timer, &e});
    });
    bus.Register<game::TimerEndEvent>(this, [this](game::TimerEndEvent& e) {
      heard_.push_back({"end " + e.key, e.timer, &e});
    });
  }
  std::vector<Heard> heard_;
};

TEST_F(TimerManagerTest, StartingARunningTimerLeavesItAlone) {
  Timers().StarTimer("BOOSTER", 86400);
  engine->TickSeconds(5);
  const float before = Remaining("BOOSTER");
  Timers().StarTimer("BOOSTER", 86400);
  // Neither the same nor a shorter duration restarts or shortens the running timer: after 5 of
  // 86400 seconds it still has 86395 left.
  Timers().StarTimer("BOOSTER", 10);
  ASSERT_EQ(Timers().timerList().size(), 1u);
  EXPECT_FLOAT_EQ(Remaining("BOOSTER"), before);
  EXPECT_NEAR(before, 86395, 0.05);
}

TEST_F(TimerManagerTest, UnknownKeysAreHarmless) {
  Timers().StarTimer("A", 10);
  Timers().EndTimer("B");
  EXPECT_FALSE(Timers().HaveTimer("B"));
  EXPECT_TRUE(Timers().HaveTimer("A"));
}

TEST_F(TimerManagerTest, TheEndFollowsTheLastTickInTheSameFrameAndLeavesTheList) {
  Listen();
  Timers().StarTimer("A", 0.5f);
  std::vector<std::string> storedKeysAtEnd;
  // Reads the stored record from inside the handler, which shows that the removal is already saved
  // when the end is announced, not merely by the end of the frame.
  engine::EventBus::Of().Register<game::TimerEndEvent>(&storedKeysAtEnd, [&](game::TimerEndEvent&) {
    EXPECT_FALSE(Timers().HaveTimer("A")) << "removed before the end is announced";
    const nlohmann::json stored = Stored();
    for (const auto& t : stored["timerList"]) storedKeysAtEnd.push_back(t["timerKey"]);
  });
  engine->TickSeconds(1);
  ASSERT_GE(heard_.size(), 2u);
  const Heard& lastTick = heard_[heard_.size() - 2];
  const Heard& end = heard_.back();
  EXPECT_EQ(lastTick.what, "tick A");
  EXPECT_LE(lastTick.timer, 0);
  EXPECT_EQ(end.what, "end A");
  // The clock stops on the first frame at or past 0.5, so it may overshoot by one frame of 1/60
  // second; the extra 1e-3 is for rounding.
  EXPECT_NEAR(end.timer, 0.5, 1.0 / 60 + 1e-3) << "the clock at the end";
  // Leaves out the last two entries, the final tick and the end, checked above. Adding 2 to i
  // avoids subtracting from an unsigned size.
  for (std::size_t i = 0; i + 2 < heard_.size(); ++i) {
    EXPECT_GT(heard_[i].timer, 0) << i;
    EXPECT_EQ(heard_[i].record, heard_[0].record) << "one tick record, reused";
  }
  EXPECT_EQ(
      std::count_if(heard_.begin(), heard_.end(), [](const Heard& h) { return h.what == "end A"; }),
      1);
  EXPECT_TRUE(storedKeysAtEnd.empty()) << "the stored list no longer holds it";
  EXPECT_FALSE(Timers().HaveTimer("A"));
}

// In the run that starts it, a timer follows real time: fast play does not speed it up.
TEST_F(TimerManagerTest, ANewTimerFollowsRealTimeWhateverTheTimeScale) {
  Timers().StarTimer("BOOSTER", 100);
  engine->time().SetTimeScale(2);
  engine->TickSeconds(10);
  // Ten real seconds at double speed take 10 off, not 20; the ten seconds at scale 0 below take
  // off another 10.
  EXPECT_NEAR(Remaining("BOOSTER"), 90, 0.05);
  engine->time().SetTimeScale(0);
  engine->TickSeconds(10);
  EXPECT_NEAR(Remaining("BOOSTER"), 80, 0.05);
}

// After a restart the remaining time continues from the save, on scaled frame time.
TEST_F(TimerManagerTest, ATimerResumesAfterARestartAndRunsFasterInFastPlay) {
  engine->TickSeconds(3);  // the real clock is not at zero when the timer starts
  Timers().StarTimer("BOOSTER", 150);
  engine->TickSeconds(50);
  EXPECT_NEAR(Remaining("BOOSTER"), 100, 0.05);
  Restart();  // the manager saves the timers as it goes
  EXPECT_NEAR(Remaining("BOOSTER"), 100, 0.05) << "time while not running does not count";
  struct Step {
    float scale;
    double realSeconds;
    float remainingAfter;
  };
  // The remaining time falls by scale times real seconds: 100 - 1*10 = 90, 90 - 2*10 = 70, 70 -
  // 1*5 = 65, and at scale 0 it stays at 65.
  const Step steps[] = {{1, 10, 90}, {2, 10, 70}, {1, 5, 65}, {0, 5, 65}};
  for (const Step& s : steps) {
    engine->time().SetTimeScale(s.scale);
    engine->TickSeconds(s.realSeconds);
    EXPECT_NEAR(Remaining("BOOSTER"), s.remainingAfter, 0.05) << "scale " << s.scale;
  }
  Restart();
  EXPECT_NEAR(Remaining("BOOSTER"), 65, 0.05) << "a second restart continues too";
}

TEST_F(TimerManagerTest, ATimerPastItsEndEndsAtTheFirstTickOfTheNextRun) {
  RestartEngine();  // the last run is over: its record is on disk
  // The saved timer has run 15 of its 10 seconds, which leaves -5. Loading keeps such a timer, and
  // the first tick then sends one tick event and the end.
  StoreRecord({{"version", 1},
               {"boosterLevel", 3},
               {"timerList",
                {{{"timerKey", "BOOSTER"},
                  {"delayTime", -5.0},
                  {"attackTime", 10.0},
                  {"currentTime", 15.0},
                  {"HasRepeat", false}}}}});
  Start();
  // Registered after Start(), so the two events counted below come from the single tick alone.
  Listen();
  ASSERT_TRUE(Timers().HaveTimer("BOOSTER"));
  engine->Tick();
  ASSERT_EQ(heard_.size(), 2u);
  EXPECT_EQ(heard_[0].what, "tick BOOSTER");
  EXPECT_EQ(heard_[1].what, "end BOOSTER");
  EXPECT_FALSE(Timers().HaveTimer("BOOSTER"));
}

TEST_F(TimerManagerTest, TheEndOfTheStreakTimerClearsTheStreak) {
  SaveManager::AddBoosterLevel();
  SaveManager::AddBoosterLevel();
  SaveManager::SetSkillBall(1);
  // Nothing here starts the timer directly: raising the streak level does it.
  ASSERT_TRUE(Timers().HaveTimer("BOOSTER"));
  // Large frames cover most of the day: 8639 ticks of 10 seconds, then 9 of 1 second, reach 86399
  // of 86400. The two further ticks cross the end.
  Advance(86390, 10);
  Advance(9, 1);
  EXPECT_EQ(SaveManager::GetBooseterLevel(), 2) << "one second before the end";
  Advance(2, 1);
  EXPECT_EQ(SaveManager::GetBooseterLevel(), 0);
  EXPECT_TRUE(SaveManager::GetSkillBalls().empty());
  EXPECT_EQ(Stored()["boosterLevel"], 0);
  EXPECT_TRUE(Stored()["timerList"].empty());
}

TEST_F(TimerManagerTest, OtherKeysEndWithoutTouchingTheStreak) {
  SaveManager::AddBoosterLevel();
  Timers().StarTimer("OTHER", 1);
  // Outlasts the 1 second timer, while the streak timer has nearly its whole day left and must
  // survive along with the level.
  engine->TickSeconds(2);
  EXPECT_FALSE(Timers().HaveTimer("OTHER"));
  EXPECT_TRUE(Timers().HaveTimer("BOOSTER"));
  EXPECT_EQ(SaveManager::GetBooseterLevel(), 1);
}

// Handlers may end and start timers while the list is being ticked; the others still tick
// once in that frame.
TEST_F(TimerManagerTest, HandlersMayChangeTheListDuringATick) {
  Timers().StarTimer("A", 1);
  Timers().StarTimer("B", 100);
  Timers().StarTimer("C", 100);
  int started = 0;
  engine::EventBus::Of().Register<game::TimerEvent>(this, [&](game::TimerEvent& e) {
    if (e.key == "B") Timers().EndTimer("B");  // ends itself mid-send
    // C adds one timer in each of 20 ticks, so the list grows while it is being walked. A
    // reference into it held across the event could dangle once the storage moves.
    if (e.key == "C" && started < 20) Timers().StarTimer("D" + std::to_string(started++), 100);
  });
  engine::EventBus::Of().Register<game::TimerEndEvent>(&started, [&](game::TimerEndEvent& e) {
    // A ends after about one second, and its end handler removes a different timer that may still
    // be waiting for its turn in the same frame.
    if (e.key == "A") Timers().EndTimer("C");
  });
  engine->TickSeconds(2);
  EXPECT_FALSE(Timers().HaveTimer("A"));
  EXPECT_FALSE(Timers().HaveTimer("B"));
  EXPECT_FALSE(Timers().HaveTimer("C"));
  EXPECT_TRUE(Timers().HaveTimer("D0"));
  // D0 is started in the first frame of the two seconds, hence 100 - 2 = 98.
  EXPECT_NEAR(Remaining("D0"), 98, 0.05) << "ticked in every frame since it started";
}

TEST_F(TimerManagerTest, TimersCreatedBeforeTheRecordLoadsAreNotShared) {
  RestartEngine();
  // With no record and no Load(), the manager has to keep its timers in a list of its own, and
  // starting one must not create a record.
  Store().DeleteKey(game::GameConfig::GAME_DATA);
  Timers().StarTimer("EARLY", 10);
  EXPECT_TRUE(Timers().HaveTimer("EARLY"));
  EXPECT_FALSE(HasStoredRecord()) << "nothing to save into yet";
  engine->TickSeconds(11);
  EXPECT_FALSE(Timers().HaveTimer("EARLY"));
}

}  // namespace
}  // namespace game_test
