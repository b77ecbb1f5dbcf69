/*
 * Runs the level controller on the real level screen, with small levels written as lists of
 * bricks. A test starts a level, then moves the board, fires a volley, clicks a prop or sends an
 * event, and reads the outcome from the block records, the game state, the panel's widgets and the
 * save data. Game-over events are collected by the fixture, and screens such as revive and result
 * are replaced by recorders that a test must register before the level reaches them.
 */
#include "game/level/game_controller.h"

#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "game/level/btn_bottom.h"
#include "game/level/shoot_line.h"
#include "level_screen_fixture.h"

namespace level_screen_test {
namespace {

using game::LevelScreen;

class GameControllerTest : public LevelScreenTest {};

TEST_F(GameControllerTest, StartPlacesBricksWithoutDangerOrDefeat) {
  // A brick reads id, life, column, row, with row 0 at the bottom and row 11 at the top. The one
  // on row 12 is still above the board, and one move brings it to row 11.
  StartLevel({{1, 3, 0, 0}, {1, 3, 4, 1}, {16, 1, 5, 1}, {1, 3, 2, 11}, {1, 3, 6, 12}});
  EXPECT_NE(At(0, 0), nullptr);
  EXPECT_NE(At(4, 1), nullptr);
  EXPECT_NE(At(2, 11), nullptr);
  EXPECT_EQ(At(6, 12), nullptr) << "a brick above the board has no object yet";
  EXPECT_TRUE(controller->inGameStatus(GameState::PLAY));
  EXPECT_FALSE(panel->isDangerShown());
  EXPECT_TRUE(gameOvers.empty());
  // The highest life is 3: six bands of 0.5.
  EXPECT_FLOAT_EQ(controller->blocks->front()->intervalLife, 0.5f);
  controller->MoveMap();
  EXPECT_NE(At(6, 11), nullptr) << "a brick appears when it reaches the top row";
}

// startRow is the row after the level has started. The test makes one more move, so danger and
// dead describe the brick at startRow - 1.
struct RowCase {
  const char* what;
  int id;
  int startRow;
  bool danger;
  bool dead;
};

class BoardMoveTest : public LevelScreenTest, public ::testing::WithParamInterface<RowCase> {};

TEST_P(BoardMoveTest, WarnsAtRowOneAndLosesAtRowZeroForCountingBricksOnly) {
  const RowCase& c = GetParam();
  // The second brick gives the item cases a counting brick as well. It only comes down to row 7,
  // so it can cause neither the warning nor the defeat.
  StartLevel({{c.id, 5, 4, c.startRow}, {1, 5, 9, 8}});
  controller->MoveMap();
  EXPECT_EQ(panel->isDangerShown(), c.danger);
  EXPECT_EQ(controller->inGameStatus(GameState::DEAD), c.dead);
  EXPECT_EQ(gameOvers.size(), c.dead ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, BoardMoveTest,
    ::testing::Values(RowCase{"counting brick down to row 2", 1, 3, false, false},
                      RowCase{"counting brick down to row 1", 1, 2, true, false},
                      RowCase{"counting brick down to row 0", 1, 1, true, true},
                      RowCase{"item down to row 1", 16, 2, false, false},
                      RowCase{"item down to row 0", 13, 1, false, false}),
    [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(GameControllerTest, DangerStaysUntilAReviveEvenWhenTheBrickBreaks) {
  StartLevel({{1, 1, 4, 2}, {1, 5, 8, 9}});
  controller->MoveMap();
  ASSERT_TRUE(panel->isDangerShown());
  // With -1 as the column, the whole of row 1 is hit, where the brick has just arrived from row 2.
  // The brick at column 8 keeps the level from being won.
  controller->SendRemoveEvent(-1, 1, true);
  EXPECT_EQ(At(4, 1), nullptr);
  controller->MoveMap();
  EXPECT_TRUE(panel->isDangerShown());
  engine::EventBus::Of().Send(game::OnGameReBirthEvent{});
  EXPECT_FALSE(panel->isDangerShown());
}

TEST_F(GameControllerTest, FixedBrickHoldsTheColumnAboveIt) {
  // In column 3 the fixed brick on row 2 carries rows 3 and 4, while row 5 is empty. The brick on
  // row 6 can drop once, to row 5, and then rests on row 4. Column 7 has nothing fixed and goes 6,
  // 5, 4.
  StartLevel({{10, 1, 3, 2}, {1, 5, 3, 3}, {1, 5, 3, 4}, {1, 5, 3, 6}, {1, 5, 7, 6}});
  controller->MoveMap();
  EXPECT_NE(At(3, 2), nullptr) << "the fixed brick never moves";
  EXPECT_NE(At(3, 3), nullptr);
  EXPECT_NE(At(3, 4), nullptr);
  EXPECT_NE(At(3, 5), nullptr) << "the brick with a gap under it comes down";
  EXPECT_NE(At(7, 5), nullptr) << "another column moves as usual";
  controller->MoveMap();
  EXPECT_NE(At(3, 5), nullptr) << "resting on the held column, it stays";
  EXPECT_NE(At(7, 4), nullptr);
}

TEST_F(GameControllerTest, LongVolleyRunsAtDoubleSpeedUntilTheNextTurn) {
  StartLevel({{1, 100, 4, 8}});
  Shoot(88);
  EXPECT_TRUE(controller->inGameStatus(GameState::LAUNCHED));
  engine->TickFrames(game::GameController::kFastFrames);
  EXPECT_TRUE(controller->inGameStatus(GameState::LAUNCHED)) << "350 frames are not yet too long";
  EXPECT_FLOAT_EQ(engine->time().timeScale(), 1);
  // The speed-up comes only once the frame count has passed kFastFrames, so the limit itself must
  // still run at normal speed.
  engine->TickFrames(2);
  ASSERT_TRUE(controller->inGameStatus(GameState::FAST));
  EXPECT_FLOAT_EQ(engine->time().timeScale(), 2);
  EXPECT_TRUE(panel->isQuickShown());
  RecallAndWait();
  EXPECT_TRUE(controller->inGameStatus(GameState::PLAY));
  EXPECT_FLOAT_EQ(engine->time().timeScale(), 1);
  EXPECT_FALSE(panel->isQuickShown());
}

TEST_F(GameControllerTest, ExtraBallPickupResetsTheCounterAtOnceAndLasts) {
  StartLevel({{1, 100, 4, 8}});
  Shoot(80);
  // The flag reads the other way round from its name: it is true until the first ball lands, then
  // false.
  ASSERT_TRUE(TickUntil([this] { return !controller->isFirstBallArrived; }, 900))
      << "no ball came back";
  const float landing = controller->ballGroup()->ArrivedBallUIPostion.x;
  engine::EventBus::Of().Send(game::OnAddBallEvent{});
  // The pickup raises the base number as well as the real one, and that is why the extra ball
  // outlasts the turn.
  EXPECT_EQ(controller->_BallBaseNum, 51);
  EXPECT_EQ(controller->_BallRealNum, 51);
  EXPECT_EQ(Text("ballNumText"), "x51");
  EXPECT_FLOAT_EQ(controller->ballGroup()->ballUI()->transform().position().x, landing);
  RecallAndWait();
  EXPECT_EQ(Text("ballNumText"), "x51") << "a picked-up ball is the player's for good";
}

struct ExtraCase {
  const char* what;
  int boosterLevel;
  bool prop;
  const char* during;
};

class ExtraBallsTest : public LevelScreenTest, public ::testing::WithParamInterface<ExtraCase> {};

TEST_P(ExtraBallsTest, LastOneTurn) {
  const ExtraCase& c = GetParam();
  StartLevel({{1, 100, 4, 8}});
  // The level is saved before the booster starts, as the bonus is checked right after it: one
  // level turns 50 balls into 55.
  for (int i = 0; i < c.boosterLevel; ++i) game::SaveManager::AddBoosterLevel();
  if (c.boosterLevel > 0) controller->OnBoosterStart();
  if (c.prop) controller->PropAddBall();
  EXPECT_EQ(Text("ballNumText"), c.during);
  Shoot(80);
  engine->TickFrames(30);
  RecallAndWait();
  EXPECT_EQ(Text("ballNumText"), "x50");
  EXPECT_EQ(controller->_BallRealNum, 50);
}

INSTANTIATE_TEST_SUITE_P(PropAndBooster, ExtraBallsTest,
                         ::testing::Values(ExtraCase{"add-ball prop", 0, true, "x100"},
                                           ExtraCase{"add-ball booster", 1, false, "x55"}),
                         [](const auto& info) {
                           // Test names may hold only letters and digits, so the description with
                           // its spaces and hyphen cannot serve. The prop flag differs between the
                           // two cases and keeps the names unique.
                           return info.param.prop ? std::string("Prop") : std::string("Booster");
                         });

TEST_F(GameControllerTest, AddBallPropOnceATurn) {
  StartLevel({{1, 100, 4, 8}});
  engine::Button* button = ButtonOf("BtnAddBall");
  ASSERT_NE(button, nullptr);
  button->Click();
  EXPECT_EQ(controller->_BallRealNum, 100);
  EXPECT_FALSE(button->interactable());
  button->Click();
  EXPECT_EQ(controller->_BallRealNum, 100) << "a second use in the same turn is refused";
  auto* look = button->gameObject().GetComponent<engine::Image>();
  ASSERT_NE(look, nullptr);
  const float spent = look->alpha();
  EXPECT_LT(spent, 0.5f) << "the spent prop looks spent";
  // Read after both clicks, so a refused click that still took a prop would show here.
  EXPECT_EQ(game::SaveManager::GetProp(game::Prop::ADDBALL), 1);
  Shoot(80);
  engine->TickFrames(20);
  RecallAndWait();
  EXPECT_TRUE(button->interactable()) << "the next turn gives the button back";
  EXPECT_GT(look->alpha(), spent) << "and its look";
}

TEST_F(GameControllerTest, ReviveClearsTheThreeLowestRows) {
  Record(LevelScreen::ReBirth);
  // The move brings these bricks to rows 0, 1, 2 and 4. The first causes the defeat, the revive
  // clears rows 0 to 2, and the brick at (4, 4) is left.
  StartLevel({{1, 9, 1, 1}, {1, 9, 2, 2}, {1, 9, 3, 3}, {1, 9, 4, 5}});
  controller->MoveMap();
  ASSERT_TRUE(controller->inGameStatus(GameState::DEAD));
  engine->TickSeconds(0.6);
  EXPECT_EQ(OpenCount(LevelScreen::ReBirth), 1);
  engine::EventBus::Of().Send(game::OnGameReBirthEvent{});
  EXPECT_TRUE(controller->inGameStatus(GameState::PLAY));
  EXPECT_EQ(controller->ReBirthTimes, 1);
  EXPECT_EQ(Standing(), 1);
  EXPECT_NE(At(4, 4), nullptr);
  EXPECT_TRUE(controller->shootLine()->gameObject().activeSelf()) << "the player aims again";
  EXPECT_FALSE(panel->isDangerShown());
}

TEST_F(GameControllerTest, ReviveThatTakesTheLastCountingBricksWins) {
  Record(LevelScreen::ReBirth);
  StartLevel({{1, 9, 1, 1}, {1, 9, 2, 3}, {16, 1, 6, 7}});
  controller->MoveMap();
  ASSERT_TRUE(controller->inGameStatus(GameState::DEAD));
  engine::EventBus::Of().Send(game::OnGameReBirthEvent{});
  EXPECT_TRUE(controller->inGameStatus(GameState::NEXT));
  ASSERT_FALSE(gameOvers.empty());
  // The defeat was recorded first, so the win is the last entry. The item still on the board does
  // not hold it back.
  EXPECT_TRUE(gameOvers.back().isPased);
}

TEST_F(GameControllerTest, TwoBricksReachingRowZeroStartTheDefeatOnce) {
  Record(LevelScreen::ReBirth);
  StartLevel({{1, 9, 1, 1}, {1, 9, 2, 1}, {1, 9, 3, 6}});
  controller->MoveMap();
  // Each brick that reaches row 0 sends its own event, yet the revive screen may open only once.
  EXPECT_EQ(gameOvers.size(), 2u);
  engine->TickSeconds(1);
  EXPECT_EQ(OpenCount(LevelScreen::ReBirth), 1);
}

TEST_F(GameControllerTest, ARepeatedWinRecordStartsTheWinOnce) {
  Record(LevelScreen::GameOver);
  StartLevel({{1, 9, 4, 5}, {16, 1, 6, 7}});
  const int stage = game::SaveManager::GetLevel();
  controller->SendRemoveEvent(-1, 5, true);
  ASSERT_EQ(gameOvers.size(), 1u) << "the board announces the win";
  // A second win is sent by hand after the board's own, to show that neither the saved level nor
  // the result screen reacts twice.
  engine::EventBus::Of().Send(game::OnGameOverEvent{true, true});
  EXPECT_TRUE(controller->inGameStatus(GameState::NEXT));
  EXPECT_EQ(game::SaveManager::GetLevel(), stage + 1) << "the level counter goes up once";
  engine->TickSeconds(1.5);
  EXPECT_EQ(OpenCount(LevelScreen::GameOver), 1);
}

TEST_F(GameControllerTest, RemoveRowTakesTheLowestCountingRow) {
  StartLevel({{16, 1, 0, 1}, {1, 9, 3, 2}, {1, 9, 5, 2}, {1, 9, 7, 4}});
  controller->PropRemoveRow();
  EXPECT_EQ(At(3, 2), nullptr);
  EXPECT_EQ(At(5, 2), nullptr);
  EXPECT_NE(At(0, 1), nullptr) << "items are not the lowest counting row and are never hit";
  EXPECT_NE(At(7, 4), nullptr);
  EXPECT_EQ(controller->Score, 30) << "10 + 20 for the two breaks";
}

TEST_F(GameControllerTest, RemoveRowWithNoCountingBrickCostsNothing) {
  // Neither brick qualifies: one is an item, the other is still above the board on row 12. The
  // click must then leave the stock alone.
  StartLevel({{16, 1, 0, 1}, {1, 9, 3, 12}});
  ASSERT_FALSE(controller->CanRemoveRow());
  const int stock = game::SaveManager::GetProp(game::Prop::REMOVE);
  ButtonOf("BtnRemove")->Click();
  EXPECT_EQ(game::SaveManager::GetProp(game::Prop::REMOVE), stock);
  EXPECT_NE(At(0, 1), nullptr);
}

TEST_F(GameControllerTest, CrossBoosterTurnsANumberedBrickIntoACrossBrick) {
  // The item and the brick on the top row are not eligible, so the choice can only fall on (3, 2).
  // Its life of 7 must survive the change of id.
  StartLevel({{16, 1, 0, 1}, {1, 7, 3, 2}, {1, 9, 5, 11}});
  controller->BoosterCrossBlock();
  auto changed = At(3, 2);
  ASSERT_NE(changed, nullptr) << "the only numbered brick below the top row is chosen";
  EXPECT_EQ(changed->id, 8);
  EXPECT_EQ(changed->blockType, 1);
  EXPECT_EQ(changed->life, 7);
  EXPECT_EQ(At(5, 11)->id, 1);
}

TEST_F(GameControllerTest, CrossBoosterWithoutAnEligibleBrickChangesNothing) {
  StartLevel({{16, 1, 0, 1}, {1, 9, 5, 11}});
  controller->BoosterCrossBlock();
  EXPECT_EQ(At(0, 1)->id, 16);
  EXPECT_EQ(At(5, 11)->id, 1);
}

}  // namespace
}  // namespace level_screen_test
