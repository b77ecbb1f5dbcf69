/*
 * Blast bricks are set off by one ball contact or a clearing event, and the tests check which
 * cells break, in what order and for what score. Breaking a blast brick sends a line or bomb event
 * of its own, so breaks can nest; BlastTest listens for break events and notes each newly
 * destroyed cell as it appears. Tests that run several cases clear the group's records between
 * them, since that list is what the listener scans.
 */
#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

#include "board_fixture.h"

namespace board_test {
namespace {

using game::Block;
using Cell = std::pair<int, int>;

// Records which cells break, in the order their break events arrive.
class BlastTest : public BoardTest {
 protected:
  // The base set-up comes first because it creates the engine and the group used here. Registering
  // under this lets the base TearDown remove the handler.
  void SetUp() override {
    BoardTest::SetUp();
    engine::EventBus::Of().Register<game::OnBlockBreakEvent>(
        this, [this](game::OnBlockBreakEvent&) {
          // The event's own content is not used: the handler scans the records for destroyed ones
          // it has not seen yet, so a cell is listed once however many events follow.
          for (const auto& r : *group->blocks) {
            Cell c{r->posX, r->posY};
            if (r->isDestory && !seen.count(c)) {
              seen.insert(c);
              order.push_back(c);
            }
          }
        });
  }

  // Has to be cleared together with the order list, or a cell that breaks again in a later case
  // would go unrecorded.
  std::set<Cell> seen;
  std::vector<Cell> order;
};

// The blast itself goes first, then its row in the order the bricks were placed. The item and the
// brick of id 18 stand in the same row and survive, and row 6 is out of reach.
TEST_F(BlastTest, RowBlastBreaksItsRowWhateverTheLifeAndEveryBreakScores) {
  Block* blast = Place(6, 3, 5, 1);
  Place(1, 0, 5, 40);
  Place(2, 7, 5, 99);
  Place(10, 10, 5, 7);
  Block* item = Place(16, 5, 5, 1);
  Block* giant = Place(18, 8, 5, 5);
  Block* above = Place(1, 3, 6, 1);

  Contact(CellCentre(3, 5));

  EXPECT_EQ(order, (std::vector<Cell>{{3, 5}, {0, 5}, {7, 5}, {10, 5}}));
  EXPECT_EQ(host.score, 10 + 20 + 30 + 40);
  EXPECT_FALSE(OnBoard(*blast));
  EXPECT_TRUE(OnBoard(*item));
  EXPECT_TRUE(OnBoard(*giant));
  EXPECT_TRUE(OnBoard(*above));
}

TEST_F(BlastTest, ChainedBlastsAreHandledDepthFirst) {
  // The row blast reaches the column blast before the brick at column 7; the column blast's
  // own event breaks (4, 8) before the row's event goes on.
  Place(6, 0, 5, 1);
  Place(7, 4, 5, 30);
  Place(1, 7, 5, 30);
  Place(1, 4, 8, 30);
  Place(8, 4, 2, 30);  // cross blast in the column: takes row 2 with it
  Place(1, 9, 2, 30);

  Contact(CellCentre(0, 5));

  // Each nested event finishes before the outer one goes on, so (9, 2), two blasts deeper, breaks
  // ahead of (7, 5) in the first row. Six breaks add up to 210.
  EXPECT_EQ(order, (std::vector<Cell>{{0, 5}, {4, 5}, {4, 8}, {4, 2}, {9, 2}, {7, 5}}));
  EXPECT_EQ(host.score, 10 + 20 + 30 + 40 + 50 + 60);
}

// The second blast's event runs back over the first, which is already broken and must not score
// again: three breaks, 60 points.
TEST_F(BlastTest, TwoRowBlastsInOneRowBreakEachOtherOnce) {
  Place(6, 2, 4, 1);
  Place(6, 8, 4, 9);
  Place(1, 5, 4, 9);
  Contact(CellCentre(2, 4));
  EXPECT_EQ(order.size(), 3u);
  EXPECT_EQ(host.score, 10 + 20 + 30);
  EXPECT_EQ(gameOvers.size(), 1u);  // the last counting brick went: the win, once
}

// Bricks two cells away, such as (5, 7) and (7, 5) for the bomb at (5, 5), must stay. The bomb in
// column 0 checks the board's edge.
TEST_F(BlastTest, BombReachesOnlyTheCellsAroundIt) {
  struct Case {
    Cell bomb;
    std::set<Cell> broken;  // besides the bomb itself
  };
  const std::vector<Cell> bricks{{0, 4}, {0, 6}, {1, 5}, {1, 6}, {2, 5}, {4, 4},
                                 {4, 6}, {5, 4}, {6, 6}, {5, 7}, {7, 5}};
  for (const Case& c : {Case{{5, 5}, {{4, 4}, {4, 6}, {5, 4}, {6, 6}}},
                        Case{{0, 5}, {{0, 4}, {0, 6}, {1, 5}, {1, 6}}}}) {
    SCOPED_TRACE(c.bomb.first);
    std::vector<Block*> placed;
    for (Cell cell : bricks) placed.push_back(Place(1, cell.first, cell.second, 50));
    Block* bomb = Place(9, c.bomb.first, c.bomb.second, 1);
    Contact(CellCentre(c.bomb.first, c.bomb.second));
    EXPECT_FALSE(OnBoard(*bomb));
    for (std::size_t i = 0; i < bricks.size(); ++i) {
      EXPECT_EQ(!OnBoard(*placed[i]), c.broken.count(bricks[i]) == 1)
          << bricks[i].first << "," << bricks[i].second;
      if (OnBoard(*placed[i])) game::BoardManager::Instance().RecycleBlock(*placed[i]);
    }
    // Drops the records of this round, so the next one starts with an empty board and an empty
    // history.
    group->blocks->clear();
    order.clear();
    seen.clear();
    engine->Tick();
  }
}

// The blast sits at (5, 3). Id 7 reaches rows 0 and 9 of its column, id 8 also columns 0 and 10 of
// its row; the diagonal neighbour (4, 4) survives both.
TEST_F(BlastTest, ColumnAndCrossBlastsReachTheirLines) {
  struct Case {
    int id;
    std::set<Cell> broken;
  };
  const std::vector<Cell> bricks{{5, 0}, {5, 9}, {0, 3}, {10, 3}, {4, 4}};
  for (const Case& c : {Case{7, {{5, 0}, {5, 9}}}, Case{8, {{5, 0}, {5, 9}, {0, 3}, {10, 3}}}}) {
    SCOPED_TRACE(c.id);
    std::vector<Block*> placed;
    for (Cell cell : bricks) placed.push_back(Place(1, cell.first, cell.second, 50));
    Place(c.id, 5, 3, 1);
    Contact(CellCentre(5, 3));
    for (std::size_t i = 0; i < bricks.size(); ++i) {
      EXPECT_EQ(!OnBoard(*placed[i]), c.broken.count(bricks[i]) == 1)
          << bricks[i].first << "," << bricks[i].second;
      if (OnBoard(*placed[i])) game::BoardManager::Instance().RecycleBlock(*placed[i]);
    }
    group->blocks->clear();
    engine->Tick();
  }
}

// Column -1 spares no brick, so the sweep of row 0 takes column 0 too. It also breaks the column
// blast at (6, 0), whose own event then reaches (6, 9).
TEST_F(BlastTest, RemovingARowFromColumnMinusOneReachesColumnZeroAndSetsOffItsBlasts) {
  Block* first = Place(1, 0, 0, 80);
  Place(7, 6, 0, 80);
  Block* up = Place(1, 6, 9, 80);
  engine::EventBus::Of().Send(game::OnAcrossEvent{-1, 0, true});
  EXPECT_FALSE(OnBoard(*first));
  EXPECT_FALSE(OnBoard(*up));
}

// The glyph's first four children are its arms: id 6 shows the first two, id 7 the last two and id
// 8 all four.
TEST_F(BlastTest, BlastBricksShowTheirArmsOfTheCrossGlyph) {
  struct Case {
    int id;
    std::vector<bool> arms;
  };
  for (const Case& c : {Case{6, {true, true, false, false}}, Case{7, {false, false, true, true}},
                        Case{8, {true, true, true, true}}}) {
    SCOPED_TRACE(c.id);
    Block* b = Place(c.id, 1, 1, 5);
    engine::GameObject& efx = b->EfxGroup->gameObject();
    // Exactly one glyph must be there, even though earlier rounds may have used the same pooled
    // object.
    ASSERT_EQ(efx.childCount(), 1u);
    engine::GameObject* glyph = efx.child(0);
    ASSERT_GE(glyph->childCount(), 4u);
    std::vector<bool> shown;
    for (std::size_t i = 0; i < 4; ++i) shown.push_back(glyph->child(i)->activeSelf());
    EXPECT_EQ(shown, c.arms);
    game::BoardManager::Instance().RecycleBlock(*b);
    engine->Tick();
  }
}

}  // namespace
}  // namespace board_test
