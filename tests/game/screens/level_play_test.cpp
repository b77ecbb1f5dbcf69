// The stage under the screens that interrupt it, through the real level screen and the real
// pause, help, confirmation, revive and result screens: a volley stands still under any stack
// of panels and flies on as it was; props act only while the stage waits for a shot; leaving
// mid-volley leaves normal speed behind; Back pauses, closes and asks.

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "end_screens_test.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/ui/event_records.h"
#include "game/board/board_manager.h"
#include "game/data/prop.h"
#include "game/level/ball.h"
#include "game/level/ball_group.h"
#include "game/level/game_controller.h"
#include "game/level/level_screen_fixture.h"
#include "game/screens/panel_game_over.h"
#include "game/screens/panel_home.h"
#include "game/screens/panel_pause.h"
#include "game/screens/panel_pop_affirm.h"
#include "game/screens/panel_pop_guide.h"
#include "game/screens/panel_pop_quit.h"
#include "game/screens/panel_preview.h"
#include "game/screens/panel_rebirth.h"

namespace screens_test {
namespace {

using game::GameState;
using game::SaveManager;
using level_screen_test::Brick;

// Bricks too tough for one volley, so the stage goes on whatever the balls do.
const std::vector<Brick> kToughRow = {{1, 500, 2, 9}, {1, 500, 5, 9}, {1, 500, 8, 9}};

class LevelPlayTest : public EndScreensTest {
 public:
  // The steps the cases below are made of.
  void OpenPause() {
    game::LevelScreens::Of().Open(game::LevelScreen::Pause);
    engine->TickFrames(1);
  }
  void Step(engine::PanelBase& panel, const char* button) {
    Press(panel, button);
    engine->TickSeconds(0.4);
  }
  void Shot(float degrees) { TouchShot(degrees); }
  void Frames(int n) { engine->TickFrames(n); }
  bool Until(const std::function<bool()>& done, int limit) { return TickUntil(done, limit); }
  game::GameController& Controller() { return *controller; }
  void Revive() { Press(Get<game::PanelReBirth>(), "BtnCoinReBitrh"); }
  template <class P>
  static P& Get() {
    return *engine::PanelManager::Of().Get<P>();
  }

 protected:
  void SetUp() override {
    EndScreensTest::SetUp();
    auto& bus = engine::EventBus::Of();
    bus.Register<game::BallArrivedEvent>(this, [this](game::BallArrivedEvent&) { ++arrivals; });
    bus.Register<game::BallRecycleEvent>(this, [this](game::BallRecycleEvent&) { ++recycles; });
    bus.Register<engine::GEventOnPanelOpen>(this, [this](engine::GEventOnPanelOpen& e) {
      if (e.panelName == game::PanelGameOver::kPanelName) ++results;
      if (e.panelName == game::PanelReBirth::kPanelName) ++reviveOffers;
    });
  }

  // A new stage on a level of `bricks`, started as the preview's Play starts one.
  void PlayLevel(const std::vector<Brick>& bricks, int stage = 1) {
    SetRecord(stage, 0);
    levelText = level_screen_test::MapText(bricks);
    game::BoardManager::Instance().reader.SetTextSource(
        [this](std::string_view) { return levelText; });
    engine::PanelManager::Of().Open<game::PanelGame>();
    engine->TickFrames(3);
    controller = level->controller;
    ASSERT_NE(controller, nullptr);
    ASSERT_TRUE(controller->inGameStatus(GameState::PLAY));
  }

  // A drag from the launch point towards `degrees`, released there: the volley is away.
  void TouchShot(float degrees) {
    level_screen_test::DragShot(*engine, *level, degrees);
    ASSERT_TRUE(controller->inGameStatus(GameState::LAUNCHED));
  }

  bool TickUntil(const std::function<bool()>& done, int limit) {
    for (int i = 0; i < limit && !done(); ++i) engine->Tick();
    return done();
  }

  struct BallState {
    engine::Vec2 position;
    engine::Vec2 velocity;
  };
  std::vector<BallState> Balls() const {
    std::vector<BallState> out;
    for (const auto& h : controller->ballGroup()->balls) {
      if (const game::Ball* b = h.Get()) out.push_back({b->transform().position(), b->velocity()});
    }
    return out;
  }

  void PressBack() {
    engine->Get<engine::Input>().InjectBack();
    engine->TickFrames(1);
  }
  static engine::PanelBase* Top() { return engine::PanelManager::Of().Top(); }
  int StandingBricks() const {
    int n = 0;
    for (const auto& b : *controller->blocks) n += b->inCreated && !b->isDestory ? 1 : 0;
    return n;
  }

  std::string levelText;
  game::GameController* controller = nullptr;
  int arrivals = 0;
  int recycles = 0;
  int results = 0;
  int reviveOffers = 0;
};

// --- a volley under stacked panels ----------------------------------------------------------

struct CoverCase {
  const char* name;
  int streak;  // a streak at stake makes Home and Restart ask first
  std::function<void(LevelPlayTest&)> cover;
};

class VolleyUnderPanelsTest : public LevelPlayTest,
                              public ::testing::WithParamInterface<CoverCase> {};

// Every case covers the level with balls in flight and one gliding home, stays covered for
// over four seconds, and ends with the level on top again.
TEST_P(VolleyUnderPanelsTest, EveryBallFliesOnAsItWasAndNothingMovedWhileCovered) {
  const CoverCase& c = GetParam();
  PlayLevel(kToughRow, 7);
  SetRecord(7, 0, 0, c.streak);
  TouchShot(70);
  ASSERT_TRUE(TickUntil([this] { return arrivals >= 2; }, 1200)) << "a ball glides home";
  const GameState speed = controller->gameState;
  const std::vector<BallState> before = Balls();
  const int fired = controller->_BallRealNum;
  const int landed = arrivals, finished = recycles;

  c.cover(*this);
  engine->TickSeconds(4.5);
  ASSERT_NE(Top(), level);
  EXPECT_TRUE(level->isVolleyFrozen());
  const std::vector<BallState> covered = Balls();
  ASSERT_EQ(covered.size(), before.size()) << "no ball was fired or finished while covered";
  for (std::size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(covered[i].position, before[i].position) << "ball " << i << " moved";
  }
  EXPECT_EQ(controller->_BallRealNum, fired);
  EXPECT_EQ(arrivals, landed) << "no ball landed";
  EXPECT_EQ(recycles, finished) << "no ball glided home";

  engine::PanelManager::Of().Close<game::PanelPause>();
  ASSERT_EQ(Top(), level);
  EXPECT_FALSE(level->isVolleyFrozen());
  const std::vector<BallState> after = Balls();
  ASSERT_GE(after.size(), before.size()) << "firing goes on where it stopped";
  for (std::size_t i = 0; i < before.size(); ++i) {
    EXPECT_NEAR(after[i].velocity.x, before[i].velocity.x, 1e-4f) << "ball " << i;
    EXPECT_NEAR(after[i].velocity.y, before[i].velocity.y, 1e-4f) << "ball " << i;
  }
  engine->TickSeconds(0.3);
  EXPECT_GT(recycles, finished) << "the glide home ends once the level is back";
  EXPECT_EQ(controller->gameState, speed) << "the wait does not count towards fast mode";
}

INSTANTIATE_TEST_SUITE_P(
    Stacks, VolleyUnderPanelsTest,
    ::testing::Values(CoverCase{"PauseHelpCloseContinue", 0,
                                [](LevelPlayTest& s) {
                                  s.OpenPause();
                                  s.Step(s.Get<game::PanelPause>(), "BtnInfo");
                                  s.Step(s.Get<game::PanelPopGuide>(), "BtnClose");
                                }},
                      CoverCase{"PauseHomeConfirmNoContinue", 2,
                                [](LevelPlayTest& s) {
                                  s.OpenPause();
                                  s.Step(s.Get<game::PanelPause>(), "BtnHome");
                                  s.Step(s.Get<game::PanelPopAffirm>(), "BtnNo");
                                }},
                      CoverCase{"PauseRestartConfirmNoContinue", 2,
                                [](LevelPlayTest& s) {
                                  s.OpenPause();
                                  s.Step(s.Get<game::PanelPause>(), "BtnRestart");
                                  s.Step(s.Get<game::PanelPopAffirm>(), "BtnNo");
                                }},
                      CoverCase{"OnePanelOpenedTwice", 0,
                                [](LevelPlayTest& s) {
                                  s.OpenPause();
                                  s.OpenPause();
                                }}),
    [](const auto& info) { return std::string(info.param.name); });

// --- late taps on the props -----------------------------------------------------------------

struct LateTapCase {
  const char* name;
  std::vector<Brick> bricks;
  // Brings the stage to the moment of the taps.
  std::function<void(LevelPlayTest&)> reach;
  int results;  // result screens opened in the end
  bool won;     // what the result says
};

class LatePropTapTest : public LevelPlayTest, public ::testing::WithParamInterface<LateTapCase> {};

// A tap on every prop at a moment the stage does not wait for a shot: nothing is charged,
// nothing acts, and the stage ends as it would have without the taps.
TEST_P(LatePropTapTest, ChargesNothingAndLeavesTheResultAlone) {
  const LateTapCase& c = GetParam();
  PlayLevel(c.bricks);
  SaveManager::AddCoin(1000 - SaveManager::GetCoins());
  for (game::Prop p : {game::Prop::ADDBALL, game::Prop::REMOVE, game::Prop::QUAKE})
    SaveManager::AddProp(p, -SaveManager::GetProp(p));
  c.reach(*this);
  const int coins = SaveManager::GetCoins();
  const int standing = StandingBricks();
  const int balls = controller->_BallRealNum;
  // Pressed directly: a hidden button takes no touch, and these taps came just too late.
  for (const char* prop : {"BtnAddBall", "BtnRemove", "BtnQuake"}) {
    Widget(*level, prop)->GetComponent<engine::Button>()->Click();
  }
  EXPECT_EQ(SaveManager::GetCoins(), coins);
  EXPECT_EQ(StandingBricks(), standing) << "no prop acted";
  EXPECT_EQ(controller->_BallRealNum, balls);

  // A lost stage: the revive offer is declined.
  engine->TickSeconds(0.6);
  if (auto* offer = engine::PanelManager::Of().Get<game::PanelReBirth>(); offer && offer->isOpen())
    Press(*offer, "BtnClose");
  engine->TickSeconds(1.5);
  EXPECT_EQ(results, c.results);
  if (c.results == 1) {
    auto* result = engine::PanelManager::Of().Get<game::PanelGameOver>();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->DataAs<game::PanelGameOverData>().GameWin, c.won);
  }
  EXPECT_LE(reviveOffers, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Moments, LatePropTapTest,
    ::testing::Values(
        LateTapCase{"MidVolley", kToughRow,
                    [](LevelPlayTest& s) {
                      s.Shot(70);
                      s.Frames(40);
                    },
                    0, false},
        LateTapCase{"TheFrameAfterTheLastBrickBreaks",
                    {{1, 1, 5, 3}},
                    [](LevelPlayTest& s) {
                      s.Shot(90);
                      s.Until([&] { return s.Controller().inGameStatus(GameState::NEXT); }, 600);
                    },
                    1,
                    true},
        LateTapCase{"TheSecondBeforeTheResult",
                    {{1, 1, 5, 3}},
                    [](LevelPlayTest& s) {
                      s.Shot(90);
                      s.Until([&] { return s.Controller().inGameStatus(GameState::NEXT); }, 600);
                      s.Frames(40);
                    },
                    1,
                    true},
        LateTapCase{"TheHalfSecondAfterADefeat",
                    {{1, 9, 5, 1}, {1, 9, 2, 4}},
                    [](LevelPlayTest& s) {
                      s.Controller().MoveMap();
                      s.Frames(12);
                    },
                    1,
                    false},
        LateTapCase{"AfterAReviveThatWins",
                    {{1, 9, 5, 1}, {1, 9, 2, 2}},
                    [](LevelPlayTest& s) {
                      s.Controller().MoveMap();
                      s.Frames(36);
                      s.Revive();
                      EXPECT_TRUE(s.Controller().inGameStatus(GameState::NEXT));
                    },
                    1,
                    true}),
    [](const auto& info) { return std::string(info.param.name); });

// --- leaving mid-volley ---------------------------------------------------------------------

// Restart and Home from the pause screen of a stage in fast mode.
TEST_F(LevelPlayTest, LeavingAFastVolleyLeavesNormalSpeed) {
  for (const char* leave : {"BtnRestart", "BtnHome"}) {
    SCOPED_TRACE(leave);
    PlayLevel(kToughRow, 4);
    TouchShot(70);
    ASSERT_TRUE(TickUntil([this] { return controller->inGameStatus(GameState::FAST); }, 400));
    ASSERT_EQ(engine->time().timeScale(), 2);
    game::LevelScreens::Of().Open(game::LevelScreen::Pause);
    engine->TickFrames(1);
    Press(Get<game::PanelPause>(), leave);
    EXPECT_EQ(engine->time().timeScale(), 1);
    EXPECT_FALSE(controller->inGameStatus(GameState::FAST));
    EXPECT_FALSE(controller->inGameStatus(GameState::LAUNCHED));
    EXPECT_TRUE(controller->ballGroup()->balls.empty()) << "the volley is called off";
    engine->TickSeconds(7);
    EXPECT_EQ(engine->time().timeScale(), 1) << "and stays off under the next screen";
    engine::PanelBase* top = Top();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->panelName(), std::string(leave) == "BtnHome" ? game::PanelHome::kPanelName
                                                                : game::PanelPreview::kPanelName);
    engine::PanelManager::Of().CloseAll();
  }
}

// A stage restarted in the second before its result shows no result over the next one.
TEST_F(LevelPlayTest, ARestartBeforeTheResultDropsIt) {
  PlayLevel({{1, 1, 5, 3}});
  TouchShot(90);
  ASSERT_TRUE(TickUntil([this] { return controller->inGameStatus(GameState::NEXT); }, 600));
  game::LevelScreens::Of().Open(game::LevelScreen::Pause);
  engine->TickFrames(1);
  Press(Get<game::PanelPause>(), "BtnRestart");
  engine->TickSeconds(1.5);
  EXPECT_EQ(results, 0);
  EXPECT_TRUE(IsOpen<game::PanelPreview>());
}

// The preview of the next stage opens over a level that no longer shows the last one's score.
TEST_F(LevelPlayTest, ThePreviewOfTheNextStageHidesTheLastScoreAndStars) {
  PlayLevel({{1, 1, 5, 3}});
  TouchShot(90);
  ASSERT_TRUE(TickUntil([this] { return controller->inGameStatus(GameState::NEXT); }, 600));
  ASSERT_NE(TextOf(Get<game::PanelGame>(), "TxtScore"), "0");
  engine::EventBus::Of().Send(game::NextLevelEvent{});
  engine->TickFrames(1);
  ASSERT_TRUE(IsOpen<game::PanelPreview>());
  game::PanelGame& level = Get<game::PanelGame>();
  EXPECT_EQ(TextOf(level, "TxtScore"), "0");
  EXPECT_FALSE(level.gameObject().Find("ImgStar2")->activeSelf());
  EXPECT_FALSE(level.gameObject().Find("ImgStar3")->activeSelf());
}

// --- Back -----------------------------------------------------------------------------------

TEST_F(LevelPlayTest, BackPausesTheStageClosesPopUpsAndAsksOnHome) {
  PlayLevel(kToughRow, 7);
  TouchShot(70);
  engine->TickFrames(20);
  PressBack();
  ASSERT_TRUE(IsOpen<game::PanelPause>()) << "Back in a stage pauses it";
  EXPECT_TRUE(level->isVolleyFrozen());
  Press(Get<game::PanelPause>(), "BtnInfo");
  PressBack();
  EXPECT_FALSE(IsOpen<game::PanelPopGuide>()) << "Back closes the pop-up on top";
  EXPECT_TRUE(IsOpen<game::PanelPause>());
  PressBack();
  EXPECT_FALSE(IsOpen<game::PanelPause>());
  EXPECT_EQ(Top(), level);
  EXPECT_FALSE(level->isVolleyFrozen());

  // With a streak at stake, Back on the confirmation is its No.
  SetRecord(7, 0, 0, 2);
  PressBack();
  Press(Get<game::PanelPause>(), "BtnHome");
  ASSERT_TRUE(IsOpen<game::PanelPopAffirm>());
  PressBack();
  EXPECT_FALSE(IsOpen<game::PanelPopAffirm>());
  EXPECT_TRUE(IsOpen<game::PanelPause>());
  EXPECT_EQ(SaveManager::GetBooseterLevel(), 2);

  SetRecord(7);
  Press(Get<game::PanelPause>(), "BtnHome");
  ASSERT_TRUE(IsOpen<game::PanelHome>());
  PressBack();
  ASSERT_TRUE(IsOpen<game::PanelPopQuit>()) << "Back on home asks first";
  EXPECT_EQ(TextOf(Get<game::PanelPopQuit>(), "TextTitle"), Localised("quit_title"));
  EXPECT_FALSE(engine->quitRequested());
  PressBack();
  EXPECT_FALSE(IsOpen<game::PanelPopQuit>());
  EXPECT_FALSE(engine->quitRequested());
  PressBack();
  Press(Get<game::PanelPopQuit>(), "BtnYes");
  EXPECT_TRUE(engine->quitRequested());
}

}  // namespace
}  // namespace screens_test
