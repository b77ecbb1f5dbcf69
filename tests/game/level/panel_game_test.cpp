/*
 * Plays short levels through the shared level fixture and checks what the level panel makes of
 * them: stars, grades, props, end-of-level screens, pausing, aim button and keys. A test lays out
 * a few bricks, drives the controller, panel or input, lets engine time run, then reads scene
 * objects, saved data and the recorded screen openings. Screens whose opening is to be counted are
 * passed to Record before StartLevel. Waits matter, because stars, grades and results appear over
 * several frames or after a delay, while prop purchases and saved levels are checked at once.
 */
#include "game/level/panel_game.h"

#include <gtest/gtest.h>

#include "engine/input/keyboard.h"
#include "engine/ui/panel_manager.h"
#include "game/board/board_group.h"
#include "game/data/prop.h"
#include "game/data/template_manager.h"
#include "game/data/text_utils.h"
#include "game/level/ball.h"
#include "level_screen_fixture.h"

namespace level_screen_test {
namespace {

using game::LevelScreen;
using game::PanelGame;

class PanelGameTest : public LevelScreenTest {};

// The expected third mark fits 3 * n * (n + 1) / 2 for n bricks: 40 bricks give 3 * 40 * 41 / 2 =
// 2460. The second is 70 percent of it, 1722 here, with the fraction dropped: one brick gives 2.1,
// so 2. A level without bricks gets zero marks.
TEST(StarMarks, FollowTheScoreOfBreakingEveryBrickInOneTurn) {
  EXPECT_EQ(PanelGame::StarMarks(1), (std::array<int, 2>{2, 3}));
  EXPECT_EQ(PanelGame::StarMarks(40), (std::array<int, 2>{1722, 2460}));
  EXPECT_EQ(PanelGame::StarMarks(0), (std::array<int, 2>{0, 0}));
}

TEST_F(PanelGameTest, AScoreOnTheThirdMarkGivesTheSecondStarFirst) {
  StartLevel({{1, 5, 1, 6}, {1, 5, 2, 6}, {1, 5, 3, 6}});
  ASSERT_EQ(panel->maxPuntuacion, 3);
  ASSERT_EQ(panel->puntosEstrella, (std::array<int, 2>{12, 18}));
  controller->Score = 18;
  // A score of 18 passes both marks, 12 and 18, yet one call hands out just one star, so the third
  // needs another call.
  panel->RefreshScore();
  EXPECT_TRUE(Shown("ImgStar2"));
  EXPECT_FALSE(Shown("ImgStar3"));
  EXPECT_EQ(controller->StarCount, 2);
  panel->RefreshScore();
  EXPECT_TRUE(Shown("ImgStar3"));
  EXPECT_EQ(controller->StarCount, 3);
  // The score text is read only after this time has passed, not straight after RefreshScore.
  engine->TickSeconds(0.6);
  EXPECT_EQ(Text("TxtScore"), "18");
  EXPECT_EQ(controller->BreakNum, 2) << "each redraw counts one broken brick";
}

struct GradeCase {
  int shootTimes;
  bool won;
  int breakNum;
  int grade;
};

// A win with the first volley gets grade 7 whatever the break count, 0 or 40. A win with the
// second is graded by breaks like an unfinished turn: 4 breaks give 1 either way. Three breaks
// still give 0, so the lowest grade starts at the fourth.
TEST_F(PanelGameTest, GradeOfATurn) {
  ASSERT_FALSE(game::TemplateManager::Instance().LoadAllDatas().has_value());
  const auto& table = game::TemplateManager::Instance().GetGradeTemplate();
  const GradeCase cases[] = {
      {1, true, 0, 7},  {1, true, 40, 7},  {2, true, 4, 1},   {3, false, 3, 0},
      {3, false, 4, 1}, {3, false, 11, 3}, {3, false, 23, 5}, {3, false, 0, 0},
  };
  for (const GradeCase& c : cases) {
    EXPECT_EQ(PanelGame::GradeFor(c.shootTimes, c.won, c.breakNum, table), c.grade)
        << "shots " << c.shootTimes << ", won " << c.won << ", breaks " << c.breakNum;
  }
}

TEST_F(PanelGameTest, AFirstVolleyWinShowsGradeSeven) {
  Record(LevelScreen::GameOver);
  // A single brick with one life, so one hit clears the level during the first volley.
  StartLevel({{1, 1, 5, 6}});
  Shoot(90);
  ASSERT_TRUE(TickUntil([this] { return controller->inGameStatus(GameState::NEXT); }, 300));
  EXPECT_TRUE(Shown("Grade7"));
  engine->TickSeconds(1.5);
  EXPECT_FALSE(Shown("Grade7")) << "the grade goes when its animation ends";
  ASSERT_EQ(OpenCount(LevelScreen::GameOver), 1);
  // The cast gives null if the last recorded opening carried another kind of data, hence the
  // assertion before the result is read.
  auto* result = dynamic_cast<game::PanelGameOverData*>(opened.back().second.get());
  ASSERT_NE(result, nullptr);
  EXPECT_TRUE(result->GameWin);
}

TEST_F(PanelGameTest, GradeSixShowsOnceUntilALevelIsWon) {
  Record(LevelScreen::GameOver);
  StartLevel({{1, 9, 5, 6}});
  int done = 0;
  panel->ShowGrade(6, [&] { ++done; });
  EXPECT_TRUE(Shown("Grade6"));
  engine->TickSeconds(1.5);
  EXPECT_FALSE(Shown("Grade6"));
  EXPECT_EQ(done, 1);
  // The second request comes after the first animation has ended, so the grade stays hidden
  // because it was already shown, not because it is still playing.
  panel->ShowGrade(6, [&] { ++done; });
  EXPECT_FALSE(Shown("Grade6"));
  controller->SendRemoveEvent(-1, 6, true);  // the win
  // Longer than the one second a won level waits before it hands over; the flag is checked after
  // that.
  engine->TickSeconds(1.2);
  EXPECT_FALSE(panel->SplashShoot) << "a won level hands over and clears it";
}

struct PropCase {
  // Describes the case for readers only. Test names are built from the index, as googletest
  // accepts no spaces in them.
  const char* what;
  int stock;
  int coins;
  bool applied;
  int coinsAfter;
  int stockAfter;
};

class PropPurchaseTest : public LevelScreenTest, public ::testing::WithParamInterface<PropCase> {};

TEST_P(PropPurchaseTest, EarthquakeFromStockOrDiamonds) {
  const PropCase& c = GetParam();
  StartLevel({{1, 5, 4, 6}});
  // AddProp and AddCoin take differences, so subtracting the current amounts sets exact values
  // whatever the save held before.
  game::SaveManager::AddProp(game::Prop::QUAKE,
                             c.stock - game::SaveManager::GetProp(game::Prop::QUAKE));
  game::SaveManager::AddCoin(c.coins - game::SaveManager::GetCoins());
  panel->OnBtnEarthQuake();
  // No tick runs after the button call, so the brick must be gone by the time it returns. Stock is
  // used before diamonds: with 2 in stock the 150 diamonds stay untouched, while with none 150 -
  // 80 leaves 70 and the stock stays 0.
  EXPECT_EQ(At(4, 6) == nullptr, c.applied) << "a brick of life 5 breaks in an earthquake";
  EXPECT_EQ(game::SaveManager::GetCoins(), c.coinsAfter);
  EXPECT_EQ(game::SaveManager::GetProp(game::Prop::QUAKE), c.stockAfter);
}

// The earthquake costs 80 diamonds in the item table.
INSTANTIATE_TEST_SUITE_P(Stock, PropPurchaseTest,
                         ::testing::Values(PropCase{"from stock", 2, 150, true, 150, 1},
                                           PropCase{"bought", 0, 150, true, 70, 0},
                                           PropCase{"bought with the exact price", 0, 80, true, 0,
                                                    0},
                                           PropCase{"too few diamonds", 0, 79, false, 79, 0}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

struct WinCase {
  int stage;
  bool booster;
};

class WinHandOverTest : public LevelScreenTest, public ::testing::WithParamInterface<WinCase> {};

// The win raises the saved level at once, before any tick. Winning stage 5 makes it 6 and brings
// the streak screen; winning stage 4 makes it 5 and goes to the result alone.
TEST_P(WinHandOverTest, TheStreakScreenComesFirstFromStageSix) {
  Record(LevelScreen::Booster, true);
  Record(LevelScreen::GameOver);
  StartLevel({{1, 9, 4, 6}}, GetParam().stage);
  controller->SendRemoveEvent(-1, 6, true);
  EXPECT_EQ(game::SaveManager::GetLevel(), GetParam().stage + 1);
  EXPECT_EQ(OpenCount(LevelScreen::GameOver), 0) << "the result waits a second";
  engine->TickSeconds(1.1);
  EXPECT_EQ(OpenCount(LevelScreen::Booster), GetParam().booster ? 1 : 0);
  EXPECT_EQ(OpenCount(LevelScreen::GameOver), 1);
}

INSTANTIATE_TEST_SUITE_P(Stages, WinHandOverTest,
                         ::testing::Values(WinCase{4, false}, WinCase{5, true}),
                         [](const auto& info) {
                           // Googletest needs a unique name per case, which the differing stage
                           // numbers provide.
                           return "Stage" + std::to_string(info.param.stage);
                         });

TEST_F(PanelGameTest, ASecondDefeatGoesThroughTheStreakScreenToALostResult) {
  Record(LevelScreen::ReBirth);
  Record(LevelScreen::Booster, true);
  Record(LevelScreen::GameOver);
  // The bricks stand in rows 1 and 4. One MoveMap brings the first to the bottom and causes the
  // first defeat; the second needs four moves in all, one before the revive and three after.
  StartLevel({{1, 9, 1, 1}, {1, 9, 2, 4}}, 5);
  game::SaveManager::AddBoosterLevel();
  controller->MoveMap();
  engine->TickSeconds(0.6);
  ASSERT_EQ(OpenCount(LevelScreen::ReBirth), 1);
  // Stands in for the player accepting the revive, as the screen itself is only recorded. The
  // moves follow without a tick, so the test relies on the event being handled within Send.
  engine::EventBus::Of().Send(game::OnGameReBirthEvent{});
  controller->MoveMap();
  controller->MoveMap();
  controller->MoveMap();
  ASSERT_TRUE(controller->inGameStatus(GameState::DEAD));
  engine->TickSeconds(0.6);
  EXPECT_EQ(OpenCount(LevelScreen::ReBirth), 1) << "no second revive";
  EXPECT_EQ(OpenCount(LevelScreen::Booster), 1);
  ASSERT_EQ(OpenCount(LevelScreen::GameOver), 1);
  auto* result = dynamic_cast<game::PanelGameOverData*>(opened.back().second.get());
  ASSERT_NE(result, nullptr);
  EXPECT_FALSE(result->GameWin);
}

// Record is not called here, so neither end screen can open. One defeat logs both names: the
// revive offer fails first, then the result.
TEST_F(PanelGameTest, WithoutTheEndScreensTheLevelLogsAndGoesOn) {
  StartLevel({{1, 9, 1, 1}, {1, 9, 2, 4}});
  controller->MoveMap();
  engine->TickSeconds(0.6);
  EXPECT_TRUE(LogContains("PanelReBirth"));
  EXPECT_TRUE(LogContains("PanelGameOver"));
}

// A panel that covers the level.
class PanelCover : public engine::PanelBase {
 public:
  static constexpr std::string_view kPanelName = "PanelCover";
};

TEST_F(PanelGameTest, AVolleyStandsStillUnderAnotherPanel) {
  // A life of 100 keeps the brick, and so the level, from ending while the volley is watched.
  StartLevel({{1, 100, 4, 8}});
  Shoot(70);
  engine->TickFrames(40);
  ASSERT_FALSE(controller->ballGroup()->balls.empty());
  game::Ball* ball = controller->ballGroup()->balls.front().Get();
  ASSERT_NE(ball, nullptr);
  engine::PanelManager::Of().Open<PanelCover>();
  EXPECT_FALSE(controller->boardGroup()->gameObject().activeSelf());
  EXPECT_FALSE(controller->ballGroup()->gameObject().activeSelf());
  // A copy, so later movement of the ball cannot change the value compared against.
  const engine::Vec2 at = ball->transform().position();
  engine->TickFrames(30);
  // Exact equality is intended: a covered ball may not move even a fraction.
  EXPECT_EQ(ball->transform().position().x, at.x);
  EXPECT_EQ(ball->transform().position().y, at.y);
  engine::PanelManager::Of().Close<PanelCover>();
  EXPECT_TRUE(controller->boardGroup()->gameObject().activeSelf());
  EXPECT_TRUE(controller->ballGroup()->gameObject().activeSelf());
  engine->TickFrames(5);
  EXPECT_NE(ball->transform().position().y, at.y) << "the volley goes on where it stopped";
}

// Two clicks test both directions and leave the setting as it began. The labels are looked up by
// key, so the test does not depend on their wording.
TEST_F(PanelGameTest, GoldenAimButtonFlipsTheAimAndItsText) {
  StartLevel({{1, 9, 4, 8}});
  ASSERT_TRUE(game::SaveManager::GetOnAimUse());
  EXPECT_EQ(Text("TxtGoldAim"), game::TextUtils::getMulitText("common_on"));
  ButtonOf("BtnGoldAim")->Click();
  EXPECT_FALSE(game::SaveManager::GetOnAimUse());
  EXPECT_EQ(Text("TxtGoldAim"), game::TextUtils::getMulitText("common_off"));
  ButtonOf("BtnGoldAim")->Click();
  EXPECT_TRUE(game::SaveManager::GetOnAimUse());
  EXPECT_EQ(Text("TxtGoldAim"), game::TextUtils::getMulitText("common_on"));
}

// The keys alone play a turn: arrows aim, Space fires; the number keys press the bottom
// buttons as taps would.
TEST_F(PanelGameTest, KeysAimFireAndPressTheBottomButtons) {
  StartLevel({{1, 9, 4, 8}});
  auto& keys = engine->Get<engine::Keyboard>();
  // Read before the key press, so the check is relative to the stock the fixture gives, which must
  // be at least one.
  const int addBalls = game::SaveManager::GetProp(game::Prop::ADDBALL);
  keys.InjectKeyDown(engine::Key::Digit1);
  // An injected key takes effect only when a frame runs, so a tick follows each press before its
  // result is checked.
  engine->Tick();
  EXPECT_FALSE(game::SaveManager::GetOnAimUse()) << "1: golden aim";
  keys.InjectKeyDown(engine::Key::Digit2);
  engine->Tick();
  EXPECT_EQ(game::SaveManager::GetProp(game::Prop::ADDBALL), addBalls - 1) << "2: one more ball";
  keys.InjectKeyDown(engine::Key::Left);
  engine->Tick();
  keys.InjectKeyDown(engine::Key::Space);
  engine->TickFrames(2);
  EXPECT_EQ(controller->ShootTimes, 1) << Log();
}

}  // namespace
}  // namespace level_screen_test
