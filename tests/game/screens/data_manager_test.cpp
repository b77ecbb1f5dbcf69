#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/platform/device.h"
#include "engine/store/key_value_store.h"
#include "engine/ui/panel_manager.h"
#include "game/data/date_manager.h"
#include "game/data/save_manager.h"
#include "game/data/status_manager.h"
#include "game/screens/data_manager.h"
#include "game/screens/panel_home.h"
#include "screens_test.h"

namespace screens_test {
namespace {

using namespace std::chrono_literals;

// Stands in for the level screen: a panel under the level screen's name.
class StandInLevel : public engine::PanelBase {
 public:
  static constexpr std::string_view kPanelName = "PanelGame";
};

class DataManagerTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    // The level screen's layout is not what these tests are about.
    engine->Get<engine::ResourceLoader>().SetRoot(FixturesDir());
    now = game::LocalDateTime{} + 1000h;
    engine->Get<game::DateManager>().SetClock([this] { return now; });
    game::SaveManager::Status().InitData();
    manager = &engine->scene().CreateObject("Managers").AddComponent<game::DataManager>();
    manager->openPause = [this] { ++pauses; };
  }

  void AwayFor(std::chrono::seconds away) {
    auto& device = engine->Get<engine::Device>();
    device.NotifyPause(true);
    now += away;
    device.NotifyPause(false);
  }

  game::LocalDateTime now;
  game::DataManager* manager = nullptr;
  int pauses = 0;
};

TEST_F(DataManagerTest, ReturningToARunningLevelPausesItWithinTheHour) {
  struct Case {
    std::chrono::seconds away;
    int pauses;
  };
  engine::PanelManager::Of().Open<StandInLevel>();
  for (Case c : {Case{1min + 59s, 0}, Case{2min, 1}, Case{3min, 1}, Case{59min + 59s, 1},
                 Case{1h + 1min, 0}, Case{2h + 3min, 1}, Case{24h, 0}}) {
    SCOPED_TRACE(std::to_string(c.away.count()) + " s away");
    pauses = 0;
    AwayFor(c.away);
    EXPECT_EQ(pauses, c.pauses);
  }
}

TEST_F(DataManagerTest, ReturningToAnotherScreenPausesNothing) {
  engine::PanelManager::Of().Open<StandInLevel>();
  engine::PanelManager::Of().Open<game::PanelHome>();
  AwayFor(3min);
  EXPECT_EQ(pauses, 0);
}

TEST_F(DataManagerTest, QuittingMidStageLosesTheStreakQuittingFromHomeKeepsIt) {
  for (bool midStage : {false, true}) {
    SCOPED_TRACE(midStage ? "quit mid-stage" : "quit from home");
    game::SaveManager::ClearBooseterLevel();
    game::SaveManager::AddBoosterLevel();
    game::SaveManager::AddBoosterLevel();
    ASSERT_EQ(game::SaveManager::GetBooseterLevel(), 2);
    // The default link finds no level screen; the stand-in plays a level paused mid-stage.
    if (midStage) manager->isStageRunning = [] { return true; };
    engine->Get<engine::Device>().NotifyQuit();
    EXPECT_EQ(game::SaveManager::GetBooseterLevel(), midStage ? 0 : 2);
  }
}

// Saves pile up in the store's write-ahead log during play; a panel opening or closing and
// the application going to the background fold them into the store.
TEST_F(DataManagerTest, PanelChangesAndPausesFoldTheSavesIn) {
  auto& store = engine->Get<engine::KeyValueStore>();
  const std::string wal =
      store.PathOf(engine::KeyValueStore::kDefaultFile).value().string() + "-wal";
  auto walBytes = [&] {
    return std::filesystem::exists(wal) ? std::filesystem::file_size(wal) : 0;
  };
  const std::function<void()> quietMoments[] = {
      [] { engine::PanelManager::Of().Open<StandInLevel>(); },
      [] { engine::PanelManager::Of().Close<StandInLevel>(); },
      [this] { engine->Get<engine::Device>().NotifyPause(true); },
  };
  for (const auto& quiet : quietMoments) {
    for (int i = 0; i < 5; ++i) game::SaveManager::AddCoin(1);
    ASSERT_GT(walBytes(), 0u);
    quiet();
    EXPECT_EQ(walBytes(), 0u);
  }
}

}  // namespace
}  // namespace screens_test
