// The screen bot plays the screens between stages on the real start scene, next to the level
// bot on the level screen, through injected touches alone.

#include "game/review/screen_bot.h"

#include <cctype>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/events/event_bus.h"
#include "engine/ui/event_records.h"
#include "engine/ui/panel_manager.h"
#include "game/board/board_manager.h"
#include "game/data/game_config.h"
#include "game/data/save_manager.h"
#include "game/data/status_manager.h"
#include "game/level/game_controller.h"
#include "game/level/game_state.h"
#include "game/level/panel_game.h"
#include "game/review/level_bot.h"
#include "game/review/screen_run.h"
#include "game/screens/game_start.h"
#include "game/screens/level_screen_link.h"
#include "game/screens/panel_home.h"
#include "game/screens/panel_lucky_draw.h"
#include "game/screens/panel_pause.h"
#include "game/screens/panel_pop_affirm.h"
#include "game/screens/panel_pop_guide.h"
#include "game/screens/panel_pop_slot.h"
#include "game/screens/screens_test.h"

namespace screens_test {
namespace {

using engine::PanelManager;
using game::BotScreen;
using game::LevelBot;
using game::ScreenBot;

class ScreenBotTest : public ScreensTest {
 protected:
  // The start scene up to its home screen, its stages read from `levels` (by stage number; the
  // last one stands in for every stage past it), the record on `stage`. The bots come with
  // AddBots.
  void StartGame(std::map<int, std::string> levels, int stage, int coins = 150, int boxlevel = 0) {
    levels_ = std::move(levels);
    game::BuildStartScene(*engine, {.showLog = true});
    ASSERT_TRUE(TickUntil([] { return PanelManager::Of().IsOpen<game::PanelHome>(); }, 400));
    game::BoardManager::Instance().reader.SetTextSource(
        [this](std::string_view name) { return LevelText(name); });
    game::GameDatas& data = game::SaveManager::Status().gameData;
    data.level = stage;
    data.coin = coins;
    data.boxlevel = boxlevel;
    data.boosterLevel = 0;  // a restart keeps the save of the case before
  }
  void AddBots() {
    engine::GameObject& host = engine->scene().CreateObject("Bots");
    levelBot = &host.AddComponent<LevelBot>();
    bot = &host.AddComponent<ScreenBot>();
  }

  // The day's free spins used: the bot then leaves the prize wheel alone.
  void UseTheDaysFreeSpins() {
    game::SaveManager::Status().gameData.LuckyDailyTime = game::PanelLuckyDraw::DailyFreeDraws();
  }

  // The diamonds the bonus slot has paid (the bot pulls it once a won stage).
  int SlotPaid() const {
    auto* slot = PanelManager::Of().Get<game::PanelPopSlot>();
    return slot && bot->pulls > 0 ? slot->drawn : 0;
  }

  // Nothing in hand: a prop would only be bought with the diamonds the test gave.
  void NoProps() {
    game::GameDatas& data = game::SaveManager::Status().gameData;
    data.propAddBall = data.propDeleteLine = data.propQuake = 0;
  }

  std::string LevelText(std::string_view name) const {
    std::size_t digits = name.size();
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(name[digits - 1]))) --digits;
    const int stage = std::stoi(std::string(name.substr(digits)));
    auto it = levels_.upper_bound(stage);
    return it == levels_.begin() ? levels_.begin()->second : std::prev(it)->second;
  }

  static std::string FixtureMap(const std::string& name) {
    std::ifstream in(FixturesDir() / "maps" / name);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
  }

  bool TickUntil(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      engine->Tick();
    }
    return done();
  }

  // The level screen is on top with stage `stage` waiting for its first aim.
  bool AimingAt(int stage) const {
    auto* panel = PanelManager::Of().Get<game::PanelGame>();
    if (!panel || PanelManager::Of().Top() != panel || !panel->controller) return false;
    return game::SaveManager::GetLevel() == stage && bot->stage() == stage &&
           panel->controller->inGameStatus(game::GameState::PLAY) &&
           panel->controller->ShootTimes == 0;
  }

  // Where the run stands, for failure messages.
  std::string State() const {
    std::ostringstream out;
    engine::PanelBase* top = PanelManager::Of().Top();
    out << "top " << (top ? top->panelName() : "none") << ", stage " << bot->stage() << ", started "
        << bot->stagesStarted << ", won " << bot->wins << ", lost " << bot->losses << ", revives "
        << bot->revives << ", volleys " << levelBot->volleysAimed << ", diamonds "
        << game::SaveManager::GetCoins();
    auto* panel = PanelManager::Of().Get<game::PanelGame>();
    if (panel && panel->controller)
      out << ", state " << static_cast<int>(panel->controller->gameState);
    for (const std::string& line : logLines) out << "\n" << line;
    return out.str();
  }

  std::map<int, std::string> levels_;
  LevelBot* levelBot = nullptr;
  ScreenBot* bot = nullptr;
};

constexpr int kRunFrames = 60 * 60 * 4;  // four minutes of game time

// Two rows of bricks too strong to break at the foot of the board: the first turn brings
// them down onto the loss line.
std::string WallMap() {
  std::string map = "[header]\nwidth=11\nheight=3\n\n";
  auto layer = [](int type, const char* cell) {
    std::string text = "[layer]\ntype=Tile Layer " + std::to_string(type) + "\ndata=\n";
    for (int row = 0; row < 3; ++row) {
      for (int col = 0; col < 11; ++col) {
        text += row < 2 ? cell : "0";
        text += col < 10 ? "," : (row < 2 ? ",\n" : ".\n");
      }
    }
    return text;
  };
  return map + layer(1, "1") + "\n" + layer(2, "900");
}

TEST_F(ScreenBotTest, FromHomeThroughAWonStageIntoTheNext) {
  StartGame({{1, FixtureMap("loop_win.txt")}}, 1);
  AddBots();
  ASSERT_TRUE(TickUntil([this] { return bot->stagesStarted == 2 && AimingAt(2); }, kRunFrames))
      << State();
  EXPECT_EQ(bot->TapsOn(BotScreen::Home), 1);
  EXPECT_EQ(bot->TapsOn(BotScreen::Preview), 2);
  // A fresh day: the slot's pull and the wheel's fifteen free spins, each prize claimed.
  EXPECT_EQ(bot->TapsOn(BotScreen::Result), 3) << "the slot, the wheel, then Next";
  EXPECT_EQ(bot->pulls, 1);
  EXPECT_EQ(bot->spins, game::PanelLuckyDraw::DailyFreeDraws());
  EXPECT_EQ(bot->TapsOn(BotScreen::Award), 1 + bot->spins);
  EXPECT_EQ(game::SaveManager::GetLuckyDailyTime(), bot->spins);
  EXPECT_EQ(bot->wins, 1);
  EXPECT_EQ(bot->losses, 0);
  ASSERT_EQ(bot->stagesEnded(), 1);
  const game::StageEnd& end = bot->lastEnd();
  EXPECT_EQ(end.stage, 1);
  EXPECT_TRUE(end.won);
  EXPECT_GE(end.stars, 1);
  EXPECT_GE(end.turns, 1);
  EXPECT_EQ(end.turns, levelBot->volleysAimed);
  EXPECT_GT(end.ballsFired, 0);
  EXPECT_GT(end.frames, 0);
  EXPECT_TRUE(levelBot->enabled());
}

// The wall comes down onto the loss line with the first turn. The revive offer is taken
// when the diamonds pay for it (the revive clears the wall, and the stage is won); otherwise
// it is turned down, which leads to the result and its Restart, and so to the same stage
// again; with a streak at stake the gauge of the lost streak comes in between.
TEST_F(ScreenBotTest, ALossRevivesWhenPaidForElseRestartsFromTheResult) {
  constexpr int kPrice = game::GameConfig::Re_Bitrh_Coin;
  struct Case {
    int stage, streak, coins;
    int revives, declines, diamondsLeft;
    bool won;
    int gauges;  // the streak's start gauge and the lost streak's
  };
  for (Case c :
       {Case{1, 0, kPrice, 1, 0, 0, true, 0}, Case{1, 0, kPrice - 1, 0, 1, kPrice - 1, false, 0},
        Case{5, 1, 0, 0, 1, 0, false, 2}}) {
    SCOPED_TRACE("stage " + std::to_string(c.stage) + ", streak " + std::to_string(c.streak) +
                 ", " + std::to_string(c.coins) + " diamonds");
    Restart();
    StartGame({{1, WallMap()}}, c.stage, c.coins);
    game::SaveManager::Status().gameData.boosterLevel = c.streak;
    UseTheDaysFreeSpins();
    NoProps();
    AddBots();
    const int next = c.won ? c.stage + 1 : c.stage;
    ASSERT_TRUE(TickUntil([&] { return bot->stagesStarted == 2 && AimingAt(next); }, kRunFrames))
        << State();
    EXPECT_EQ(bot->TapsOn(BotScreen::Revive), 1);
    EXPECT_EQ(bot->Met(BotScreen::Revive), 1);
    EXPECT_EQ(bot->Met(BotScreen::Booster), c.gauges);
    EXPECT_EQ(bot->revives, c.revives);
    EXPECT_EQ(bot->declines, c.declines);
    // A won stage adds its slot pull to what the revive left.
    EXPECT_EQ(game::SaveManager::GetCoins() - SlotPaid(), c.diamondsLeft);
    EXPECT_EQ(bot->TapsOn(BotScreen::Result), c.won ? 2 : 1)
        << (c.won ? "the slot, then Next" : "Restart");
    EXPECT_EQ(bot->wins, c.won ? 1 : 0);
    EXPECT_EQ(bot->losses, c.won ? 0 : 1);
    ASSERT_EQ(bot->stagesEnded(), 1);
    EXPECT_EQ(bot->lastEnd().stage, c.stage);
    EXPECT_EQ(bot->lastEnd().won, c.won);
    EXPECT_EQ(bot->lastEnd().turns, 1) << "the revive goes on with the same play";
    if (!c.won) {
      EXPECT_EQ(bot->lastEnd().stars, 0);
      EXPECT_EQ(game::SaveManager::GetBooseterLevel(), 0);
    }
  }
}

// Winning stage 5 earns the first chest (30 diamonds) and starts a win streak: the gauge
// shows after the win and again before stage 6. The bot opens the chest, takes the reward
// and goes on; it skips the gauge only once the game offers Skip.
TEST_F(ScreenBotTest, TheChestIsClaimedAndTheStreakGaugeWaitedOutOrSkipped) {
  for (bool skip : {false, true}) {
    SCOPED_TRACE(skip ? "Skip offered" : "no Skip");
    Restart();
    StartGame({{1, FixtureMap("loop_win.txt")}}, 5, 150, 4);
    game::SaveManager::SetBool(game::GameConfig::SKIPBOOSTER, skip);
    UseTheDaysFreeSpins();
    AddBots();
    ASSERT_TRUE(TickUntil([this] { return bot->stagesStarted == 2 && AimingAt(6); }, kRunFrames))
        << State();
    EXPECT_EQ(bot->chestsClaimed, 1);
    EXPECT_EQ(bot->TapsOn(BotScreen::Award), 2) << "the chest's and the slot's";
    EXPECT_EQ(bot->TapsOn(BotScreen::Result), 3) << "the chest, the slot, then Next";
    EXPECT_EQ(game::SaveManager::GetBoxLevel(), 5);
    EXPECT_EQ(game::SaveManager::GetCoins() - SlotPaid(), 150 + 30);
    // The won stage's gauge and the next stage's announcement.
    EXPECT_EQ(bot->Met(BotScreen::Booster), 2);
    EXPECT_EQ(bot->TapsOn(BotScreen::Booster), skip ? 2 : 0);
    EXPECT_EQ(game::SaveManager::GetBooseterLevel(), 1);
    EXPECT_EQ(bot->lastEnd().stage, 5);
    EXPECT_TRUE(bot->lastEnd().won);
  }
}

// Screens the bot never asks for still get an answer that keeps the stage going: the pause
// is continued, the question whether to leave the stage is answered No, help is closed, and
// the level bot takes the stage up again.
TEST_F(ScreenBotTest, APauseAndAQuestionToLeaveAreAnsweredSoThatTheStageGoesOn) {
  StartGame({{1, FixtureMap("loop_win.txt")}}, 1);
  AddBots();
  ASSERT_TRUE(TickUntil([this] { return AimingAt(1); }, kRunFrames)) << State();
  game::LevelScreenLink::OpenPause();
  PanelManager::Of().Open<game::PanelPopGuide>();
  int yes = 0;
  game::PanelPopAffirm::Ask(nullptr, [&yes] { ++yes; });
  ASSERT_TRUE(TickUntil([this] { return game::LevelScreenLink::IsLevelOnTop(); }, 600)) << State();
  EXPECT_EQ(yes, 0);
  EXPECT_EQ(bot->TapsOn(BotScreen::Affirm), 1);
  EXPECT_EQ(bot->TapsOn(BotScreen::Help), 1);
  EXPECT_EQ(bot->TapsOn(BotScreen::Pause), 1);
  EXPECT_FALSE(PanelManager::Of().IsOpen<game::PanelPause>());
  EXPECT_EQ(levelBot->volleysAimed, 0) << "no aim while the screens covered the stage";
  ASSERT_TRUE(TickUntil([this] { return levelBot->volleysAimed > 0; }, 600)) << State();
  EXPECT_EQ(bot->stagesStarted, 1);
}

// A run of stages from the home screen keeps one record per stage; a stage lost at every
// attempt is the last one of the run.
TEST_F(ScreenBotTest, ARunRecordsEachStageAndEndsOnAStageLostAtEveryAttempt) {
  StartGame({{1, FixtureMap("loop_win.txt")}, {3, WallMap()}}, 1, 0);
  NoProps();
  UseTheDaysFreeSpins();
  // Every stage starts without diamonds, so what the slot paid cannot buy a revive.
  engine::EventBus::Of().Register<engine::GEventOnPanelOpen>(
      this, [](engine::GEventOnPanelOpen& e) {
        if (e.panelName == game::PanelGame::kPanelName)
          game::SaveManager::Status().gameData.coin = 0;
      });
  game::ScreenRunOptions options;
  options.first = 1;
  options.last = 5;
  options.attempts = 2;
  const game::ScreenRunResult run = game::PlayStagesFromHome(*engine, options);
  engine::EventBus::Of().UnregisterAll(this);
  ASSERT_TRUE(run.error.empty()) << run.error;
  ASSERT_EQ(run.records.size(), 3u);
  for (int i = 0; i < 2; ++i) {
    const game::LevelBotRecord& r = run.records[static_cast<std::size_t>(i)];
    SCOPED_TRACE("stage " + std::to_string(i + 1));
    EXPECT_EQ(r.level, i + 1);
    EXPECT_EQ(r.result, "win");
    EXPECT_EQ(r.attempts, 1);
    EXPECT_GE(r.turns, 1);
    EXPECT_GE(r.score, 50) << "five bricks broken";
    EXPECT_GE(r.stars, 1);
    EXPECT_GT(r.frames, 0);
    // A win can stop the launcher mid-volley; every earlier volley fired all fifty.
    EXPECT_GE(r.ballsFired, 50 * (r.turns - 1) + 1);
  }
  const game::LevelBotRecord& lost = run.records[2];
  EXPECT_EQ(lost.level, 3);
  EXPECT_EQ(lost.result, "lose");
  EXPECT_EQ(lost.attempts, 2);
  EXPECT_EQ(lost.turns, 1);
  EXPECT_EQ(lost.stars, 0);
}

// A play that outlasts its frame limit, or screens that take too long to lead into a stage,
// are recorded as stuck, and no further stage is played.
TEST_F(ScreenBotTest, APlayOrScreensPastTheirLimitAreStuckAndEndTheRun) {
  struct Case {
    std::int64_t playFrames, idleFrames;
    int started;
  };
  for (Case c : {Case{30, 60 * 60, 1}, Case{60 * 60, 10, 0}}) {
    SCOPED_TRACE(c.started ? "a long play" : "slow screens");
    Restart();
    StartGame({{1, FixtureMap("loop_win.txt")}}, 1);
    game::ScreenRunOptions options;
    options.last = 3;
    options.limits.frames = c.playFrames;
    options.idleFrames = c.idleFrames;
    const game::ScreenRunResult run = game::PlayStagesFromHome(*engine, options);
    ASSERT_EQ(run.records.size(), 1u);
    EXPECT_EQ(run.records[0].level, 1);
    EXPECT_EQ(run.records[0].result, "stuck");
    EXPECT_EQ(run.records[0].attempts, 1);
    EXPECT_EQ(run.records[0].frames, c.started ? 30 : 0);
    EXPECT_EQ(run.screens.stagesStarted, c.started);
  }
}

}  // namespace
}  // namespace screens_test
