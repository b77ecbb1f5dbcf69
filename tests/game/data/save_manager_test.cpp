/*
 * Checks SaveManager's static functions at three levels: the value held in memory, the JSON text
 * in the key-value store, and what a new engine reads back. The functions take no object and act
 * on the current run's record, so a test calls Load() first unless it looks at the time before
 * loading or at flags, which have keys of their own. A typical test loads, changes something,
 * compares a getter or Stored() with the expected value, and may restart to see what lasted.
 * Events and reports are collected in local vectors, and logLines shows what was logged.
 */
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/events/event_bus.h"
#include "game/data/data_events.h"
#include "game/data/date_manager.h"
#include "game/data/save_flags.h"
#include "game/data/save_manager.h"
#include "game/data/timer_manager.h"
#include "save_test_support.h"

namespace game_test {
namespace {

using game::Prop;
using game::SaveManager;

using SaveManagerTest = SaveTest;

TEST_F(SaveManagerTest, FirstStartWritesANewPlayer) {
  Load();
  engine->Get<game::DateManager>().Init();  // the start-up save right after loading
  // With position 0, rfind can match only at the very start, which makes this a starts-with test.
  // The raw text is needed because nlohmann::json sorts object keys by default, so the parsed copy
  // in `r` cannot tell which field was written first.
  EXPECT_EQ(Store().LoadRaw(game::GameConfig::GAME_DATA)->rfind("{\"version\":1,", 0), 0u)
      << "the version field comes first in the saved text";
  nlohmann::json r = Stored();
  EXPECT_EQ(r["level"], 1);
  EXPECT_EQ(r["coin"], 150);
  EXPECT_EQ(r["star"], 0);
  for (const char* prop : {"propAddBall", "propDeleteLine", "propQuake"})
    EXPECT_EQ(r[prop], 2) << prop;
  EXPECT_EQ(r["ballSkin"], 201);
  EXPECT_EQ(r["efxSkin"], 201);
  EXPECT_EQ(r["ballList"], nlohmann::json::array({201}));
  EXPECT_EQ(r["efxlList"], nlohmann::json::array({201}));
  EXPECT_EQ(r["Music"], true);
  EXPECT_EQ(r["Sound"], true);
  EXPECT_EQ(r["Vibrate"], true);
  EXPECT_EQ(r["LuckyDailyUpgrade"], 1);
  EXPECT_EQ(r["LastLaunchDate"].is_string(), true);
}

// One row per getter. Booleans are widened to int so that a single comparison serves the whole
// table. beforeLoad is the neutral answer: 0, except for music, sound and vibration, which read as
// on.
struct Getter {
  const char* name;
  std::function<int()> read;
  int beforeLoad;
};

TEST_F(SaveManagerTest, GettersBeforeLoadingAreNeutralAndLogTheFailure) {
  const Getter cases[] = {
      {"GetLevel", SaveManager::GetLevel, 0},
      {"GetStar", SaveManager::GetStar, 0},
      {"GetBoxLevel", SaveManager::GetBoxLevel, 0},
      {"GetBestScore(1)", [] { return SaveManager::GetBestScore(1); }, 0},
      {"GetCoins", SaveManager::GetCoins, 0},
      {"GetProp(ADDBALL)", [] { return SaveManager::GetProp(Prop::ADDBALL); }, 0},
      {"GetBooseterLevel", SaveManager::GetBooseterLevel, 0},
      {"GetLuckyDailyUpgrade", SaveManager::GetLuckyDailyUpgrade, 0},
      {"GetLuckyDailyTime", SaveManager::GetLuckyDailyTime, 0},
      {"GetLaunchTime", SaveManager::GetLaunchTime, 0},
      {"GetLaunchDay", SaveManager::GetLaunchDay, 0},
      {"GetMusic", [] { return int(SaveManager::GetMusic()); }, 1},
      {"GetSound", [] { return int(SaveManager::GetSound()); }, 1},
      {"GetVibrate", [] { return int(SaveManager::GetVibrate()); }, 1},
      {"GetOnAimUse", [] { return int(SaveManager::GetOnAimUse()); }, 0},
      {"CanShowBooster", [] { return int(SaveManager::CanShowBooster()); }, 0},
      {"HaveBallSkin(201)", [] { return int(SaveManager::HaveBallSkin(201)); }, 0},
      {"GetTimer().size()", [] { return int(SaveManager::GetTimer().size()); }, 0},
  };
  for (const Getter& c : cases) {
    // Emptied for each row, so the message must come from this getter and not from an earlier one.
    logLines.clear();
    EXPECT_EQ(c.read(), c.beforeLoad) << c.name;
    EXPECT_TRUE(LogContains("StatusManager init Failed")) << c.name;
  }
  // The two clock readings are taken separately, so the difference may be slightly off zero in
  // either direction; abs and two seconds of slack absorb that.
  auto age = SaveManager::GetLastLaunchDate() - game::LocalNow();
  EXPECT_LE(std::chrono::abs(age), std::chrono::seconds(2)) << "the last launch date reads as now";
}

// Calls the setters with no record loaded, then loads. A change that had been kept somewhere would
// show as level 2 instead of 1, 160 coins instead of 150, music off, or a skill ball in the list.
// The streak timer must not start either, since it would belong to a streak that was never
// recorded.
TEST_F(SaveManagerTest, SettersBeforeLoadingChangeAndWriteNothing) {
  SaveManager::UpLevel();
  SaveManager::AddStar(3);
  SaveManager::AddCoin(10);
  SaveManager::AddProp(Prop::QUAKE, 1);
  SaveManager::AddBoosterLevel();
  SaveManager::SetMusic(false);
  SaveManager::AddLaunchTime(1);
  SaveManager::SetSkillBall(1);
  EXPECT_FALSE(HasStoredRecord());
  EXPECT_FALSE(engine->Get<game::TimerManager>().HaveTimer("BOOSTER"));
  Load();
  EXPECT_EQ(SaveManager::GetLevel(), 1);
  EXPECT_EQ(SaveManager::GetCoins(), 150);
  EXPECT_TRUE(SaveManager::GetMusic());
  EXPECT_TRUE(SaveManager::GetSkillBalls().empty());
}

// One row per setter, with the getter that sees its effect. `expected` is counted from a new
// player's record: 150 coins plus 25 gives 175, and 2 props plus 3 gives 5.
struct Setter {
  const char* name;
  std::function<void()> change;
  std::function<int()> read;
  int expected;
};

// Every setter changes the record and saves it at once: a restart sees the change.
TEST_F(SaveManagerTest, EverySetterSavesTheWholeRecord) {
  const Setter cases[] = {
      {"UpLevel", SaveManager::UpLevel, SaveManager::GetLevel, 2},
      {"AddStar", [] { SaveManager::AddStar(3); }, SaveManager::GetStar, 3},
      {"SetBoxLevel", [] { SaveManager::SetBoxLevel(20); }, SaveManager::GetBoxLevel, 20},
      {"RecordScore", [] { SaveManager::RecordScore(3, 840); },
       [] { return SaveManager::GetBestScore(3); }, 840},
      {"AddCoin", [] { SaveManager::AddCoin(25); }, SaveManager::GetCoins, 175},
      {"AddProp", [] { SaveManager::AddProp(Prop::REMOVE, 3); },
       [] { return SaveManager::GetProp(Prop::REMOVE); }, 5},
      {"AddBoosterLevel", SaveManager::AddBoosterLevel, SaveManager::GetBooseterLevel, 1},
      {"SetMusic", [] { SaveManager::SetMusic(false); },
       [] { return int(SaveManager::GetMusic()); }, 0},
      {"SetSound", [] { SaveManager::SetSound(false); },
       [] { return int(SaveManager::GetSound()); }, 0},
      {"SetVibrate", [] { SaveManager::SetVibrate(false); },
       [] { return int(SaveManager::GetVibrate()); }, 0},
      {"SetLuckyDailyUpgrade", [] { SaveManager::SetLuckyDailyUpgrade(4); },
       SaveManager::GetLuckyDailyUpgrade, 4},
      {"SetLuckyDailyTime", [] { SaveManager::SetLuckyDailyTime(6); },
       SaveManager::GetLuckyDailyTime, 6},
      {"AddLaunchTime", [] { SaveManager::AddLaunchTime(2); }, SaveManager::GetLaunchTime, 2},
      {"AddLaunchDay", [] { SaveManager::AddLaunchDay(3); }, SaveManager::GetLaunchDay, 3},
      {"SetEfxSkin", [] { SaveManager::SetEfxSkin(204); },
       [] { return int(SaveManager::HaveEfxSkin(204)); }, 1},
      {"SetLastLaunchDate",
       [] { SaveManager::SetLastLaunchDate(game::ParseDateTime("2024-02-29 23:59:58").value()); },
       [] {
         // The date is a leap day two seconds before midnight, so a conversion that loses seconds
         // or moves the day does not compare equal.
         return int(SaveManager::GetLastLaunchDate() == game::ParseDateTime("2024-02-29 23:59:58"));
       },
       1},
  };
  for (const Setter& c : cases) {
    Load();
    c.change();
    EXPECT_EQ(c.read(), c.expected) << c.name << " in memory";
    RestartAndLoad();
    EXPECT_EQ(c.read(), c.expected) << c.name << " after a restart";
    // Deleting the record before the restart gives the next row a new player again, which its
    // expected value is counted from.
    Store().DeleteKey(game::GameConfig::GAME_DATA);
    RestartEngine();
  }
}

// Follows the balance through 150, 50, -30 and -30. CoinEnough is inclusive, so 50 coins cover a
// price of 50 but not 51. Spending is not refused when the balance is too low, so callers that
// must not go negative have to ask CoinEnough first. Adding 0 still sends an event, with equal
// before and after values.
TEST_F(SaveManagerTest, AddCoinSendsTheChangeAndHasNoLowerBound) {
  Load();
  std::vector<std::pair<int, int>> seen;
  engine::EventBus::Of().Register<game::GEventCoinChange>(
      this, [&](game::GEventCoinChange& e) { seen.emplace_back(e.beforeCoin, e.nowCoin); });
  SaveManager::AddCoin(-100);
  EXPECT_TRUE(SaveManager::CoinEnough(50));
  EXPECT_FALSE(SaveManager::CoinEnough(51));
  SaveManager::AddCoin(-80);
  SaveManager::AddCoin(0);
  EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{150, 50}, {50, -30}, {-30, -30}}));
  EXPECT_EQ(Stored()["coin"], -30);
}

// Counters near the top of int stop there instead of wrapping to a negative count.
TEST_F(SaveManagerTest, CountersSaturateInsteadOfOverflowing) {
  constexpr int kTop = std::numeric_limits<int>::max();
  // Each counter starts at or just under the limit, so the additions below would all pass it:
  // coins by 23, since 30 is added with 7 to spare, stars by 2, props by 3, level and launch count
  // by 1.
  StoreRecord({{"version", 1},
               {"coin", kTop - 7},
               {"star", kTop - 1},
               {"level", kTop},
               {"propQuake", kTop - 2},
               {"LaunchTime", kTop}});
  Load();
  std::vector<std::pair<int, int>> seen;
  engine::EventBus::Of().Register<game::GEventCoinChange>(
      this, [&](game::GEventCoinChange& e) { seen.emplace_back(e.beforeCoin, e.nowCoin); });
  SaveManager::AddCoin(30);
  SaveManager::AddStar(3);
  SaveManager::UpLevel();
  SaveManager::AddProp(Prop::QUAKE, 5);
  SaveManager::AddLaunchTime(1);
  const std::pair<const char*, int> want[] = {
      {"coin", kTop}, {"star", kTop}, {"level", kTop}, {"propQuake", kTop}, {"LaunchTime", kTop}};
  nlohmann::json r = Stored();
  for (const auto& [key, value] : want) EXPECT_EQ(r[key], value) << key;
  // The event carries the clamped balance, so listeners see a rise of 7 and not the 30 that was
  // asked for.
  EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{kTop - 7, kTop}}));
  // The 23 coins cut off above are gone: spending 100 counts down from the limit itself.
  SaveManager::AddCoin(-100);
  EXPECT_EQ(SaveManager::GetCoins(), kTop - 100);
  engine::EventBus::Of().UnregisterAll(this);
}

// Adds 3 to each listed kind of prop. The three counted ones go from 2 to 5; the others stay at 0,
// and the value cast from 42 is handled the same way without touching a neighbouring count.
TEST_F(SaveManagerTest, OnlyTheThreeCountedPropsHaveCounts) {
  Load();
  std::vector<std::pair<int, Prop>> reported;
  Status().reports.propUsed = [&](int stage, Prop prop) { reported.emplace_back(stage, prop); };
  struct Case {
    Prop prop;
    int after;  // count after AddProp(prop, 3)
  };
  const Case cases[] = {{Prop::DEFAUT, 0}, {Prop::COIN, 0},           {Prop::STAR, 0},
                        {Prop::REMOVE, 5}, {Prop::QUAKE, 5},          {Prop::ADDBALL, 5},
                        {Prop::AIM, 0},    {static_cast<Prop>(42), 0}};
  for (const Case& c : cases) {
    SaveManager::AddProp(c.prop, 3);
    EXPECT_EQ(SaveManager::GetProp(c.prop), c.after) << static_cast<int>(c.prop);
  }
  EXPECT_EQ(SaveManager::GetCoins(), 150) << "COIN is not a prop count";
  EXPECT_EQ(reported.size(), std::size(cases)) << "every change is reported, ignored ones too";
  // Index 3 is the REMOVE row of `cases`; the stage reported with it is 1, the level of a new
  // player.
  EXPECT_EQ(reported[3], std::make_pair(1, Prop::REMOVE));
  // A negative amount uses a prop up. Only propQuake drops, from 5 to 4, which shows that the
  // change reaches the right stored field.
  SaveManager::AddProp(Prop::QUAKE, -1);
  EXPECT_EQ(Stored()["propQuake"], 4);
  EXPECT_EQ(Stored()["propDeleteLine"], 5);
  EXPECT_EQ(Stored()["propAddBall"], 5);
}

// A stage number no play can have (a damaged counter) keeps no score and grows no list.
TEST_F(SaveManagerTest, BestScoresOfImpossibleStagesAreNotKept) {
  Load();
  // Values on both sides of the accepted range: 0 and -3 lie below it, 100001 is the first one
  // above. The refusal shows in the return value, and the score list must still be empty after all
  // four.
  for (int stage : {0, -3, 100001, std::numeric_limits<int>::max()}) {
    EXPECT_FALSE(SaveManager::RecordScore(stage, 500)) << stage;
    EXPECT_EQ(SaveManager::GetBestScore(stage), 0) << stage;
  }
  EXPECT_TRUE(SaveManager::Status().gameData.bestScores.empty());
  SaveManager::RecordScore(100000, 500);
  EXPECT_EQ(SaveManager::GetBestScore(100000), 500) << "the last stage kept";
}

TEST_F(SaveManagerTest, UpLevelReportsTheReachedStage) {
  Load();
  std::vector<int> reached;
  // The report carries the level after the raise, so two raises from level 1 give 2 and 3, not 1
  // and 2.
  Status().reports.levelReached = [&](int stage) { reached.push_back(stage); };
  SaveManager::UpLevel();
  SaveManager::UpLevel();
  EXPECT_EQ(reached, (std::vector<int>{2, 3}));
}

// The first raise brings the streak to 1 and starts the timer; the five in the loop ask for 2 to 6
// and get 2, 3, 4, 5 and 5. The SKIPBOOSTER flag turns true with the raise that reaches 5, not
// earlier, and stays true at the cap.
TEST_F(SaveManagerTest, WinStreakCapsAtFiveAndStartsItsTimerOnce) {
  Load();
  auto& timers = engine->Get<game::TimerManager>();
  timers.initTimer();
  EXPECT_FALSE(SaveManager::GetBool(game::GameConfig::SKIPBOOSTER, false));
  SaveManager::AddBoosterLevel();
  ASSERT_TRUE(timers.HaveTimer("BOOSTER"));
  // Copied before the clock moves. Each pass of the loop ticks one second before its raise, so a
  // restarted timer would have a later end than this.
  const float firstEnd = timers.timerList().front().attackTime;
  EXPECT_FLOAT_EQ(timers.timerList().front().delayTime, 86400);
  const int expected[] = {2, 3, 4, 5, 5};
  for (int level : expected) {
    engine->TickSeconds(1);
    SaveManager::AddBoosterLevel();
    EXPECT_EQ(SaveManager::GetBooseterLevel(), level);
    EXPECT_EQ(SaveManager::GetBool(game::GameConfig::SKIPBOOSTER, false), level == 5) << level;
  }
  ASSERT_EQ(timers.timerList().size(), 1u);
  EXPECT_FLOAT_EQ(timers.timerList().front().attackTime, firstEnd)
      << "a raise never extends the timer";
  EXPECT_EQ(Stored()["boosterLevel"], 5);
  EXPECT_EQ(Stored()["timerList"].size(), 1u);
}

TEST_F(SaveManagerTest, BoosterShowsFromStageFiveWithAStreak) {
  Load();
  SaveManager::AddBoosterLevel();
  SaveManager::AddBoosterLevel();
  for (int stage = 1; stage <= 6; ++stage) {
    // Checked before the level goes up, so `stage` equals the current level in every pass: hidden
    // at 1 to 4, shown at 5 and 6.
    EXPECT_EQ(SaveManager::CanShowBooster(), stage >= 5) << "stage " << stage;
    SaveManager::UpLevel();
  }
  // The level is 7 by now, high enough for the booster, so only the missing streak can hide it.
  SaveManager::ClearBooseterLevel();
  EXPECT_FALSE(SaveManager::CanShowBooster()) << "no streak, no booster";
}

TEST_F(SaveManagerTest, ClearingTheStreakResetsLevelSkillBallsAndTimer) {
  Load();
  auto& timers = engine->Get<game::TimerManager>();
  timers.initTimer();
  SaveManager::AddBoosterLevel();
  SaveManager::SetSkillBall(1);
  // The same ball again is kept as a second entry; the list does not drop duplicates.
  SaveManager::SetSkillBall(1);
  EXPECT_EQ(SaveManager::GetSkillBalls().size(), 2u);
  EXPECT_EQ(Stored()["skillList"].size(), 0u) << "skill balls wait for the next save";
  // Clearing does save: the stored streak and timer list are checked afterwards without another
  // setter in between.
  SaveManager::ClearBooseterLevel();
  EXPECT_EQ(SaveManager::GetBooseterLevel(), 0);
  EXPECT_TRUE(SaveManager::GetSkillBalls().empty());
  EXPECT_FALSE(timers.HaveTimer("BOOSTER"));
  EXPECT_EQ(Stored()["boosterLevel"], 0);
  EXPECT_TRUE(Stored()["timerList"].empty());
}

// Ownership and selection last differently. Skin 205 stays in the owned list across a restart,
// while the selection goes back to 201.
TEST_F(SaveManagerTest, ASelectedSkinStaysOwnedButTheDefaultIsSelectedAtStart) {
  Load();
  SaveManager::SetBallSkin(205);
  EXPECT_EQ(SaveManager::GetBallSkin(), 205);
  EXPECT_TRUE(SaveManager::isBallSkin(205));
  RestartAndLoad();
  EXPECT_EQ(SaveManager::GetBallSkin(), 201);
  EXPECT_TRUE(SaveManager::HaveBallSkin(205));
  EXPECT_TRUE(SaveManager::HaveBallSkin(201));
  EXPECT_FALSE(SaveManager::HaveBallSkin(206));
}

TEST_F(SaveManagerTest, BallSkinsBelowTheTableReadAsTheDefault) {
  // 200 is the nearest value below the first skin, 201; 0 and -5 stand further off.
  for (int saved : {0, -5, 200}) {
    StoreRecord({{"version", 1}, {"ballSkin", saved}});
    Load();
    EXPECT_EQ(SaveManager::GetBallSkin(), 201) << saved;
    RestartEngine();
  }
  StoreRecord({{"version", 1}, {"ballSkin", 0}});
  Load();
  Status().gameData.ballSkin = 0;  // the fix is in memory only
  // Called for its side effect, so the result is dropped: reading a skin that is too low also
  // corrects the field in memory, while the stored 0 stays until something saves.
  SaveManager::GetBallSkin();
  EXPECT_EQ(Stored()["ballSkin"], 0);
  EXPECT_EQ(Status().gameData.ballSkin, 201);
}

// A tried skin hides the selected one for as long as its number is positive. Setting 0 or -1 ends
// the trial and brings 201 back, without adding the tried skin to the owned ones.
TEST_F(SaveManagerTest, ATriedSkinCountsAsTheOneInUseAndIsNotSaved) {
  Load();
  SaveManager::SetTryBall(230);
  SaveManager::SetTryEfx(240);
  EXPECT_EQ(SaveManager::GetBallSkin(), 230);
  EXPECT_EQ(SaveManager::GetEfxSkin(), 240);
  EXPECT_TRUE(SaveManager::isBallSkin(230));
  EXPECT_FALSE(SaveManager::isBallSkin(201));
  EXPECT_TRUE(SaveManager::isEfxSkin(240));
  EXPECT_FALSE(SaveManager::HaveBallSkin(230)) << "trying does not own";
  for (int none : {0, -1}) {
    SaveManager::SetTryBall(none);
    SaveManager::SetTryEfx(none);
    EXPECT_EQ(SaveManager::GetBallSkin(), 201) << none;
    EXPECT_EQ(SaveManager::GetEfxSkin(), 201) << none;
  }
  // A trial is started again so that the restart has something to forget.
  SaveManager::SetTryBall(230);
  RestartAndLoad();
  EXPECT_EQ(SaveManager::GetBallSkin(), 201);
}

TEST_F(SaveManagerTest, GoldenAimNeedsTheRecordAndItsSwitch) {
  EXPECT_FALSE(SaveManager::GetOnAimUse());
  Load();
  EXPECT_TRUE(SaveManager::GetOnAimUse());
  // Turned off in memory only; the restart below brings it back on, so the switch is not part of
  // what is saved.
  Status().useGoldAim = false;
  EXPECT_FALSE(SaveManager::GetOnAimUse());
  RestartAndLoad();
  EXPECT_TRUE(SaveManager::GetOnAimUse()) << "on at every start";
}

// Takes each flag through its life without loading the record. For kSkinCircle, whose default is
// true: the first read stores "true", a read that passes false still gets true, SetBool(false)
// returns false, and after a restart a read that passes true gets false. So the default matters
// only on the very first read, and readers that disagree on it get whichever came first.
TEST_F(SaveManagerTest, FlagsReadTheirDefaultOnceAndKeepIt) {
  struct Case {
    const char* key;
    bool readersDefault;
  };
  const Case cases[] = {{game::SaveFlags::kSkipBooster, game::SaveFlags::kSkipBoosterDefault},
                        {game::SaveFlags::kSkinCircle, game::SaveFlags::kSkinCircleDefault},
                        {game::SaveFlags::kGdpr, game::SaveFlags::kGdprDefault}};
  EXPECT_TRUE(game::SaveFlags::kSkinCircleDefault);
  for (const Case& c : cases) {
    EXPECT_FALSE(Store().KeyExists(c.key)) << c.key;
    EXPECT_EQ(SaveManager::GetBool(c.key, c.readersDefault), c.readersDefault) << c.key;
    EXPECT_EQ(Store().LoadRaw(c.key), c.readersDefault ? "true" : "false")
        << "stored on first read: " << c.key;
    EXPECT_EQ(SaveManager::GetBool(c.key, !c.readersDefault), c.readersDefault) << c.key;
    EXPECT_EQ(SaveManager::SetBool(c.key, !c.readersDefault), !c.readersDefault);
    RestartEngine();
    EXPECT_EQ(SaveManager::GetBool(c.key, c.readersDefault), !c.readersDefault) << c.key;
  }
}

TEST_F(SaveManagerTest, AFlagThatIsNotABoolIsLeftAlone) {
  // A JSON string is valid for the store but is no bool. The read falls back to the caller's
  // default and, unlike a read of a missing key, does not store it, so the odd value survives and
  // the log names the key.
  ASSERT_TRUE(Store().SaveRaw("GDPR", "\"yes\""));
  EXPECT_FALSE(SaveManager::GetBool("GDPR", false));
  EXPECT_EQ(Store().LoadRaw("GDPR"), "\"yes\"");
  EXPECT_TRUE(LogContains("GDPR"));
}

}  // namespace
}  // namespace game_test
