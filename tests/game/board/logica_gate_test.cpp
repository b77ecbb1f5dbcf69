/*
 * Drives gate bricks on a test board and checks when a hit costs life, how far the two panels
 * slide, and what breaks a gate outright. The tests place a brick by id, then act on it through
 * Contact, through OnFinish as the end of a turn, or through events on the engine's bus. Panel
 * positions are read after some ticks, because the slide runs over time.
 */
#include <gtest/gtest.h>

#include "board_fixture.h"
#include "engine/ui/image.h"
#include "game/board/logica.h"
#include "game/board/logica11.h"

namespace board_test {
namespace {

using game::Block;

class GateTest : public BoardTest {
 protected:
  float LeftX(const Block& b) const { return b.left->transform().localPosition().x; }
  float RightX(const Block& b) const { return b.righr->transform().localPosition().x; }
};

TEST_F(GateTest, ClosedGateKeepsItsLifeThenOpensAndClosesTurnByTurn) {
  Block* gate = Place(12, 5, 5, 5);
  // Taken before any turn has ended, these are the closed positions; open means left minus kSlide
  // and right plus kSlide.
  const float closedLeft = LeftX(*gate), closedRight = RightX(*gate);
  EXPECT_FALSE(gate->isOpen);
  EXPECT_TRUE(gate->door->gameObject().activeSelf());

  Contact(CellCentre(5, 5));
  Contact(CellCentre(5, 5));
  EXPECT_EQ(gate->GetLife(), 5);

  gate->BlockLogic->OnFinish();
  engine->TickSeconds(0.4);
  EXPECT_TRUE(gate->isOpen);
  EXPECT_NEAR(LeftX(*gate), closedLeft - game::Logica11::kSlide, 1e-3);
  EXPECT_NEAR(RightX(*gate), closedRight + game::Logica11::kSlide, 1e-3);
  // One contact while open takes life from 5 to 4; the contact after the gate has closed again
  // leaves it at 4.
  Contact(CellCentre(5, 5));
  EXPECT_EQ(gate->GetLife(), 4);

  gate->BlockLogic->OnFinish();
  engine->TickSeconds(0.4);
  EXPECT_FALSE(gate->isOpen);
  EXPECT_NEAR(LeftX(*gate), closedLeft, 1e-3);
  EXPECT_NEAR(RightX(*gate), closedRight, 1e-3);
  Contact(CellCentre(5, 5));
  EXPECT_EQ(gate->GetLife(), 4);
}

TEST_F(GateTest, OpenGateStartsOpenAndBreaksAtZero) {
  Block* gate = Place(11, 2, 2, 1);
  // Read before the first tick, while the panels still stand closed. This gate opens without an
  // OnFinish, within the 0.4 seconds ticked next.
  const float closedLeft = LeftX(*gate);
  engine->TickSeconds(0.4);
  EXPECT_NEAR(LeftX(*gate), closedLeft - game::Logica11::kSlide, 1e-3);
  Contact(CellCentre(2, 2));
  EXPECT_FALSE(OnBoard(*gate));
  EXPECT_EQ(host.score, 10);
  // Given back with its panels closed, for whatever brick comes next.
  EXPECT_NEAR(LeftX(*gate), closedLeft, 1e-3);
}

TEST_F(GateTest, ClosedGateStillGoesToBreakingHitsBlastsAndBombs) {
  for (int way = 0; way < 3; ++way) {
    SCOPED_TRACE(way);
    // Life 20 rules out a gate that merely counted down to zero: one event has to take it off the
    // board.
    Block* gate = Place(32, 4, 4, 20);
    if (way == 0) Contact(CellCentre(4, 4), 1);
    if (way == 1) engine::EventBus::Of().Send(game::OnAcrossEvent{-1, 4, true});
    if (way == 2) engine::EventBus::Of().Send(game::OnBombEvent{3, 3, true});
    EXPECT_FALSE(OnBoard(*gate));
    group->blocks->clear();
    engine->Tick();
  }
}

TEST_F(GateTest, BeamHitsDoNothingToAClosedGate) {
  Block* gate = Place(12, 1, 5, 3);
  // Event and gate share row 5, but the last field is false here, where the breaking test sends
  // true, so life stays 3.
  engine::EventBus::Of().Send(game::OnAcrossEvent{6, 5, false});
  EXPECT_EQ(gate->GetLife(), 3);
  EXPECT_TRUE(OnBoard(*gate));
}

}  // namespace
}  // namespace board_test
