#include <chrono>

#include "game/data/date_manager.h"
#include "game/data/save_manager.h"
#include "save_test_support.h"

namespace game_test {
namespace {

using game::SaveManager;
using namespace std::chrono_literals;

class DateManagerTest : public SaveTest {
 protected:
  // One application start at local time `now`.
  void StartAt(game::LocalDateTime now) {
    Load();
    auto& dates = engine->Get<game::DateManager>();
    dates.SetClock([now] { return now; });
    logLines.clear();
    dates.Init();
  }
  const game::LocalDateTime t0 = game::ParseDateTime("2024-03-30 22:15:00").value();
};

TEST_F(DateManagerTest, TheFirstStartIsANewDay) {
  StartAt(t0);
  EXPECT_EQ(SaveManager::GetLaunchTime(), 1);
  EXPECT_EQ(SaveManager::GetLaunchDay(), 1);
  EXPECT_EQ(SaveManager::GetLuckyDailyTime(), 0);
  EXPECT_EQ(SaveManager::GetLastLaunchDate(), t0);
  EXPECT_TRUE(LogContains("Launch time:1"));
  EXPECT_TRUE(LogContains("New Day"));
  EXPECT_EQ(Stored()["LastLaunchDate"], "2024-03-30 22:15:00");
}

// A new day is a start at least 24 hours after the start that counted the last one.
TEST_F(DateManagerTest, ANewDayNeedsTwentyFourHours) {
  struct Case {
    std::chrono::seconds later;
    bool newDay;
  };
  const Case cases[] = {{0s, false}, {2h, false},      {23h + 59min, false}, {24h - 1s, false},
                        {24h, true}, {24h + 1s, true}, {24h * 9, true}};
  for (const Case& c : cases) {
    StartAt(t0);
    SaveManager::SetLuckyDailyTime(7);
    RestartEngine();
    StartAt(t0 + c.later);
    const auto label = std::to_string(c.later.count()) + " s later";
    EXPECT_EQ(SaveManager::GetLaunchTime(), 2) << label;
    EXPECT_EQ(SaveManager::GetLaunchDay(), c.newDay ? 2 : 1) << label;
    EXPECT_EQ(SaveManager::GetLuckyDailyTime(), c.newDay ? 0 : 7) << label;
    EXPECT_EQ(SaveManager::GetLastLaunchDate(), c.newDay ? t0 + c.later : t0) << label;
    EXPECT_TRUE(LogContains(c.newDay ? "New Day" : "Old Day")) << label;
    Store().DeleteKey(game::GameConfig::GAME_DATA);
    RestartEngine();
  }
}

// Starts in between do not move the mark: the day is counted from the start that counted it.
TEST_F(DateManagerTest, StartsInBetweenDoNotMoveTheDayMark) {
  StartAt(t0);
  RestartEngine();
  StartAt(t0 + 20h);
  RestartEngine();
  StartAt(t0 + 30h);
  EXPECT_EQ(SaveManager::GetLaunchTime(), 3);
  EXPECT_EQ(SaveManager::GetLaunchDay(), 2);
  RestartEngine();
  StartAt(t0 + 50h);
  EXPECT_EQ(SaveManager::GetLaunchDay(), 2) << "20 h after the mark at 30 h";
}

// A clock moved forward a day, back a year and forward again: each new day is counted once
// and resets the free draws once; the year back blocks new days for one day, not for a year.
TEST_F(DateManagerTest, AClockSetBackBlocksNewDaysForADayAtMost) {
  struct Step {
    game::LocalDateTime clock;
    bool newDay;
    const char* what;
  };
  const auto yearBack = t0 + 24h - 24h * 365;
  const Step steps[] = {
      {t0 + 24h, true, "a day forward"},
      {t0 + 24h, false, "the same moment again"},
      {yearBack, false, "a year back"},
      {yearBack + 23h, false, "23 h into the past year"},
      {yearBack + 24h, true, "a day into the past year"},
      {t0 + 48h, true, "forward to the present again"},
      {t0 + 48h + 1h, false, "an hour later"},
  };
  StartAt(t0);
  int days = 1;
  for (const Step& s : steps) {
    SaveManager::SetLuckyDailyTime(9);
    RestartEngine();
    StartAt(s.clock);
    if (s.newDay) ++days;
    EXPECT_EQ(SaveManager::GetLaunchDay(), days) << s.what;
    EXPECT_EQ(SaveManager::GetLuckyDailyTime(), s.newDay ? 0 : 9) << s.what;
  }
}

}  // namespace
}  // namespace game_test
