/*
 * Plays turns against item bricks: a ball passing through sets off an item's effect, and the end
 * of the turn settles what becomes of the item. The tests call PassThrough for the balls, tick
 * time for the animations, then call EndTurn, with no physics step in between. Results are read
 * from the host's score and grades, from the lives of nearby bricks, and from a total of added
 * balls kept by an event handler. Brick objects are pooled and reused, so one test also checks
 * that an effect does not follow its object into the next brick.
 */
#include <gtest/gtest.h>

#include <vector>

#include "board_fixture.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/ui/image.h"
#include "game/board/logica.h"

namespace board_test {
namespace {

using game::Block;

// Items driven the way a turn drives them: balls pass through (OnTrigger), then the level
// controller ends the turn (OnFinish on every brick whose record is still open).
class ItemTest : public BoardTest {
 protected:
  void SetUp() override {
    BoardTest::SetUp();
    // Sums ballNum, so both a missing award and a double one show up in ballsAdded.
    engine::EventBus::Of().Register<game::OnAddBallEvent>(
        this, [this](game::OnAddBallEvent& e) { ballsAdded += e.ballNum; });
  }

  FakeBall& NewBall() { return engine->scene().CreateObject("ball").AddComponent<FakeBall>(); }
  // As the brick passes it on: only while it stands on the board.
  static void PassThrough(Block& item, FakeBall& ball) {
    if (item.registered()) item.BlockLogic->OnTrigger(ball.gameObject());
  }
  void EndTurn() {
    for (const auto& r : *group->blocks) {
      // A record has to be created, still open and attached to a brick object. An item that left
      // in an earlier turn fails this test, so ending a second turn does not reach it.
      if (r->inCreated && !r->isDestory && r->block) r->block->BlockLogic->OnFinish();
    }
  }

  int ballsAdded = 0;
};

TEST_F(ItemTest, ExtraBallTouchedByManyBallsAddsOneBallAfterTheTurn) {
  Block* item = Place(16, 4, 6, 1);
  auto record = group->blocks->back();
  // Three balls touch the item, yet the final total is 1. The first effect is the switched-off
  // collider and the slide to the ball counter's height; the ball itself is not added until the
  // turn has ended.
  for (int i = 0; i < 3; ++i) PassThrough(*item, NewBall());
  EXPECT_FALSE(item->mCollider->enabled());
  engine->TickSeconds(0.6);
  EXPECT_NEAR(item->transform().position().y, host.BallCounterPosition().y, 0.01);
  EXPECT_EQ(ballsAdded, 0);

  EndTurn();
  EXPECT_TRUE(record->isDestory);
  EXPECT_FALSE(OnBoard(*item));
  engine->TickSeconds(1.0);
  EXPECT_EQ(ballsAdded, 1);
  // The record is closed by now, so this second turn end skips the item and the total stays at 1.
  EndTurn();
  engine->TickSeconds(1.0);
  EXPECT_EQ(ballsAdded, 1);
  EXPECT_EQ(host.score, 0);
}

TEST_F(ItemTest, ExtraBallThatNoBallTouchedStillAddsOneBallAtTheBottom) {
  Block* item = Place(16, 4, 1, 1);
  auto record = group->blocks->back();
  // The record and the brick are both put in row 0 before the move, so the item reaches the bottom
  // untouched. Its ball then arrives between 0.6 and 1.2 seconds later.
  record->posY = 0;
  item->SetPos(4, 0);
  item->MoveLocalPostion();
  EXPECT_FALSE(OnBoard(*item));
  EXPECT_TRUE(record->isDestory);
  engine->TickSeconds(0.6);
  EXPECT_EQ(ballsAdded, 0);  // still on its way
  engine->TickSeconds(0.6);
  EXPECT_EQ(ballsAdded, 1);
  engine->TickSeconds(2);
  EXPECT_EQ(ballsAdded, 1);
}

TEST_F(ItemTest, ExtraBallSlideNeverMovesTheObjectOnceItShowsAnotherBrick) {
  Block* item = Place(16, 4, 6, 1);
  PassThrough(*item, NewBall());
  // The turn ends after 0.1 seconds, while the slide is still under way. A slide left running on
  // the object would drag the next brick along, which is why the position is compared exactly on
  // 60 frames in a row.
  engine->TickSeconds(0.1);
  EndTurn();
  // The next brick placed in the same frame gets the very object the item was.
  Block* next = Place(1, 2, 2, 5);
  ASSERT_EQ(next, item);
  const engine::Vec2 placed = next->transform().anchoredPosition();
  for (int frame = 0; frame < 60; ++frame) {
    engine->Tick();
    ASSERT_EQ(next->transform().anchoredPosition(), placed) << "frame " << frame;
  }
  // The ball still counts, although the object it came from already shows another brick.
  EXPECT_EQ(ballsAdded, 1);
}

TEST_F(ItemTest, ScatterTurnsEveryBallAndLeavesAfterTheTurn) {
  Block* item = Place(17, 3, 3, 1);
  EXPECT_FALSE(item->blockImage->enabled());
  std::vector<FakeBall*> balls{&NewBall(), &NewBall(), &NewBall()};
  for (FakeBall* ball : balls) PassThrough(*item, *ball);
  // The first ball passes a second time and is turned again, so scatters counts passes: 2, 1 and
  // 1.
  PassThrough(*item, *balls[0]);
  EXPECT_EQ(balls[0]->scatters, 2);
  EXPECT_EQ(balls[1]->scatters, 1);
  EXPECT_EQ(balls[2]->scatters, 1);
  // Something that is not a ball changes nothing.
  item->BlockLogic->OnTrigger(engine->scene().CreateObject("wall"));
  EXPECT_TRUE(OnBoard(*item));
  EndTurn();
  EXPECT_FALSE(OnBoard(*item));
  EXPECT_EQ(host.score, 0);
}

TEST_F(ItemTest, UnusedScatterStaysForTheNextTurn) {
  Block* item = Place(17, 3, 3, 1);
  // No ball passed through, so the turn's end leaves the item in place; the used one in the test
  // above goes at this point.
  EndTurn();
  EXPECT_TRUE(OnBoard(*item));
}

TEST_F(ItemTest, BeamItemsHitTheirLinesOncePerBallAndLeaveAfterTheTurn) {
  struct Case {
    int id;
    int rowLife, columnLife, elsewhereLife;  // after three balls, from 10 each
  };
  // The item stands at (6, 5), with one brick in its row, one in its column and one in neither.
  // Three balls take 3 from a brick on a struck line, so 10 becomes 7: the row for id 13, the
  // column for 14, both for 15.
  for (const Case& c : {Case{13, 7, 10, 10}, Case{14, 10, 7, 10}, Case{15, 7, 7, 10}}) {
    SCOPED_TRACE(c.id);
    Block* row = Place(1, 0, 5, 10);
    Block* column = Place(1, 6, 11, 10);
    Block* elsewhere = Place(1, 2, 2, 10);
    Block* item = Place(c.id, 6, 5, 1);
    EXPECT_FALSE(item->blockImage->enabled());
    for (int i = 0; i < 3; ++i) {
      PassThrough(*item, NewBall());
      engine->TickSeconds(0.25);
    }
    EXPECT_EQ(row->GetLife(), c.rowLife);
    EXPECT_EQ(column->GetLife(), c.columnLife);
    EXPECT_EQ(elsewhere->GetLife(), c.elsewhereLife);
    EXPECT_TRUE(OnBoard(*item));
    EndTurn();
    EXPECT_FALSE(OnBoard(*item));
    // The three bricks are still standing, so they are recycled by hand and the records cleared
    // before the next case uses the same cells.
    for (Block* b : {row, column, elsewhere}) game::BoardManager::Instance().RecycleBlock(*b);
    group->blocks->clear();
    engine->Tick();
  }
}

TEST_F(ItemTest, RowBeamBreaksWeakBricksOfItsRowWithScore) {
  Place(1, 0, 5, 1);
  Place(1, 9, 5, 2);
  Block* item = Place(13, 6, 5, 1);
  // The first ball breaks the brick with life 1 for 10 points and lowers the other from 2 to 1.
  // The second ball breaks that one for 20 more, and with both gone a single game-over event has
  // arrived.
  PassThrough(*item, NewBall());
  EXPECT_EQ(host.score, 10);
  PassThrough(*item, NewBall());
  EXPECT_EQ(host.score, 10 + 20);
  EXPECT_EQ(gameOvers.size(), 1u);
}

TEST_F(ItemTest, GradeItemShowsTopGradeAndLeavesAtOnceWithoutScore) {
  Block* item = Place(30, 5, 5, 1);
  EXPECT_FALSE(item->blockImage->enabled());
  EXPECT_FALSE(item->TxtLife->gameObject().activeSelf());
  PassThrough(*item, NewBall());
  PassThrough(*item, NewBall());
  // Two passes leave one entry, so the second ball must not show the grade again.
  EXPECT_EQ(host.grades, (std::vector<int>{6}));
  EXPECT_FALSE(OnBoard(*item));
  EXPECT_EQ(host.score, 0);
}

TEST_F(ItemTest, UntouchedGradeItemLeavesAtTheEndOfItsFirstTurn) {
  Block* item = Place(30, 5, 5, 1);
  // Unlike the scatter item, an untouched grade item does not wait for another turn.
  EndTurn();
  EXPECT_FALSE(OnBoard(*item));
  EXPECT_TRUE(host.grades.empty());
}

}  // namespace
}  // namespace board_test
