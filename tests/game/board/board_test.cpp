/*
 * These tests cover the board around the bricks: how breaks add up within a turn, when the group
 * announces a win, and how the manager's pool and the event bus let go of a brick. Score and
 * refreshes are read from the fake host, wins from the game-over events the fixture collects.
 */
#include <gtest/gtest.h>

#include "game/board/logica.h"

#include "board_fixture.h"

namespace board_test {
namespace {

// Three breaks give 10 + 20 + 30 = 60 and leave the next worth 40. Resetting the interval makes
// the following break worth 10 again, for a total of 70.
TEST_F(BoardTest, BreaksOfATurnScoreTenTwentyThirtyAndTheNextTurnStartsAgain) {
  game::Block* a = Place(1, 0, 3, 1);
  game::Block* b = Place(1, 1, 3, 1);
  game::Block* c = Place(1, 2, 3, 1);
  Place(1, 9, 9, 5);  // keeps the level going
  for (game::Block* brick : {a, b, c}) Contact(CellCentre(brick->GetPosX(), 3));
  EXPECT_EQ(host.score, 60);
  EXPECT_EQ(host.refreshes, 3);
  host.interval = 10;  // the level controller's start of a turn
  Place(1, 5, 5, 1);
  Contact(CellCentre(5, 5));
  EXPECT_EQ(host.score, 70);
  EXPECT_TRUE(gameOvers.empty());
}

// Items do not count towards clearing the board, so the win is sent once with two of them still in
// place.
TEST_F(BoardTest, BreakingTheLastCountingBrickWinsThoughItemsRemain) {
  Place(16, 4, 4, 1);
  Place(13, 6, 4, 1);
  Place(1, 5, 4, 1);
  Contact(CellCentre(5, 4));
  ASSERT_EQ(gameOvers.size(), 1u);
  EXPECT_TRUE(gameOvers[0].isPased);
  EXPECT_TRUE(gameOvers[0].nextTurn);
}

// Record lists the brick without placing it, and row 14 lies above the 12 rows of the board.
// AllShowBreaked ignores such a brick, whereas AllBreaked waits until its record is marked
// destroyed.
TEST_F(BoardTest, ACountingBrickAboveTheBoardPreventsTheWin) {
  auto waiting = Record(1, 3, 14, 2);  // its row has not come into sight
  Place(1, 5, 4, 1);
  Contact(CellCentre(5, 4));
  EXPECT_TRUE(gameOvers.empty());
  EXPECT_TRUE(group->AllShowBreaked());
  EXPECT_FALSE(group->AllBreaked());
  waiting->isDestory = true;
  EXPECT_TRUE(group->AllBreaked());
}

// countAll stays at 1 throughout, so no second object is made. The repeated give-back must not
// list the object twice, or two later bricks would share it.
TEST_F(BoardTest, ThePoolMakesHiddenBricksAndHandsBackTheSameObject) {
  auto& manager = game::BoardManager::Instance();
  game::Block* made = manager.LocateBlock();
  ASSERT_NE(made, nullptr);
  EXPECT_FALSE(made->gameObject().activeSelf());
  EXPECT_EQ(made->gameObject().parent(), nullptr);
  EXPECT_EQ(manager.blockPool.countAll(), 1u);

  made->gameObject().SetParent(board);
  made->gameObject().SetActive(true);
  manager.RecycleBlock(*made);  // a brick without a record is reset and pooled too
  manager.RecycleBlock(*made);  // and a second give-back changes nothing
  EXPECT_FALSE(made->gameObject().activeSelf());
  EXPECT_EQ(made->gameObject().parent(), nullptr);
  EXPECT_EQ(manager.blockPool.countInactive(), 1u);
  EXPECT_EQ(manager.LocateBlock(), made);
  EXPECT_EQ(manager.blockPool.countAll(), 1u);
}

TEST_F(BoardTest, RecyclingMarksTheRecordAndTakesTheBrickOffTheBus) {
  game::Block* b = Place(1, 2, 2, 5);
  // The test holds its own reference, so the record can be checked after the brick is recycled.
  auto record = group->blocks->back();
  game::BoardManager::Instance().RecycleBlock(*b);
  EXPECT_TRUE(record->isDestory);
  EXPECT_FALSE(b->registered());
  Contact(CellCentre(2, 2));
  // The contact at its old cell no longer reaches the brick, so the life stays at 5.
  EXPECT_EQ(b->GetLife(), 5);
}

// The brick is already registered when its record is taken away, so init has to take it off the
// bus, not merely skip registering it.
TEST_F(BoardTest, ABrickStartedWithoutARecordStaysOffTheBus) {
  game::Block* b = Place(1, 2, 2, 5);
  ASSERT_TRUE(b->registered());
  b->blockData = nullptr;
  b->init();
  EXPECT_TRUE(LogContains("init without a record"));
  EXPECT_FALSE(b->registered());
  Contact(CellCentre(2, 2));  // reaches no brick, and nothing reads the missing record
  EXPECT_EQ(b->BlockLogic.Get(), nullptr);
}

}  // namespace
}  // namespace board_test
