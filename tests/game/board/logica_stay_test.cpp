#include <gtest/gtest.h>

#include <vector>

#include "board_fixture.h"
#include "engine/render/sorting_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/board/logica.h"

namespace board_test {
namespace {

using game::Block;

constexpr const char* kIceName = "eff_hx_ice_02";

TEST_F(BoardTest, BricksThatStaySurviveHitsBlastsBombsAndTheEarthquake) {
  struct Case {
    int id;
    int lifeAfterTwoHits;  // from 1
  };
  for (const Case& c : {Case{18, -1}, Case{19, 1}, Case{24, -1}, Case{25, 1}}) {
    SCOPED_TRACE(c.id);
    Block* b = Place(c.id, 5, 5, 1);
    auto record = group->blocks->back();
    Contact(CellCentre(5, 5));
    Contact(CellCentre(5, 5));
    EXPECT_EQ(b->GetLife(), c.lifeAfterTwoHits);
    Contact(CellCentre(5, 5), 1);
    auto& bus = engine::EventBus::Of();
    bus.Send(game::OnAcrossEvent{-1, 5, true});
    bus.Send(game::OnCrossEvent{5, 5, true});
    bus.Send(game::OnBombEvent{5, 5, true});
    b->EarthQuake();
    b->BlockLogic->OnFinish();
    EXPECT_TRUE(OnBoard(*b));
    EXPECT_FALSE(record->isDestory);
    EXPECT_EQ(host.score, 0);
    game::BoardManager::Instance().RecycleBlock(*b);
    group->blocks->clear();
    engine->Tick();
  }
}

TEST_F(BoardTest, GiantAtLifeZeroStaysAndItsRecordStaysOpen) {
  Block* giant = Place(18, 4, 4, 2);
  auto record = group->blocks->back();
  Contact(CellCentre(4, 4));
  Contact(CellCentre(4, 4));
  EXPECT_EQ(giant->GetLife(), 0);
  EXPECT_TRUE(OnBoard(*giant));
  EXPECT_FALSE(record->isDestory);
  EXPECT_TRUE(gameOvers.empty());
}

TEST_F(BoardTest, IceBrickShattersAtItsFirstHitAndLeavesNothingBehindOnTheObject) {
  Block* ice = Place(26, 3, 3, 9);
  auto record = group->blocks->back();
  const engine::Vec2 stood = ice->transform().position();
  Contact(CellCentre(3, 3));
  EXPECT_FALSE(OnBoard(*ice));
  EXPECT_TRUE(record->isDestory);
  EXPECT_EQ(host.score, 0);  // an item in the brick table: no score
  // The ice effect plays on by itself where the brick stood, then removes itself.
  engine::GameObject* efx = engine->scene().Find(kIceName);
  ASSERT_NE(efx, nullptr);
  EXPECT_FALSE(efx->IsChildOf(ice->gameObject()));
  EXPECT_NEAR(efx->transform().position().x, stood.x, 1e-3);
  EXPECT_NEAR(efx->transform().position().y, stood.y, 1e-3);
  engine::Handle<engine::GameObject> efxHandle(efx);

  // Later contacts where it stood, and the end of the turn, touch nothing.
  Contact(CellCentre(3, 3), 1);
  engine->TickSeconds(5);
  EXPECT_FALSE(efxHandle);
  // The pool hands the same object to the next brick as good as new.
  Block* next = Place(1, 5, 5, 3);
  EXPECT_EQ(next, ice);
  Contact(CellCentre(5, 5));
  EXPECT_EQ(next->GetLife(), 2);
}

TEST_F(BoardTest, CountingIceBrickScoresSoTheLevelCanBeWon) {
  Block* ice = Place(26, 3, 3, 9);
  group->blocks->back()->blockType = 0;
  ice->blockType = 0;
  Contact(CellCentre(3, 3), 1);  // a breaking hit: shatters once, not twice
  EXPECT_EQ(host.score, 10);
  ASSERT_EQ(gameOvers.size(), 1u);
  EXPECT_TRUE(gameOvers[0].isPased);
}

TEST_F(BoardTest, BlockedIceBrickBrokenByABlastGoesByDefault) {
  Block* ice = Place(26, 3, 3, 9);
  engine::EventBus::Of().Send(game::OnAcrossEvent{-1, 3, true});
  EXPECT_FALSE(OnBoard(*ice));
  EXPECT_TRUE(group->blocks->back()->isDestory);
}

TEST_F(BoardTest, InertItemKeepsItsPlaceAndItsEffectsGoWithIt) {
  Block* item = Place(28, 2, 2, 1);
  auto record = group->blocks->back();
  EXPECT_FALSE(item->blockImage->enabled());
  engine::GameObject& efx = item->EfxGroup->gameObject();
  EXPECT_GE(efx.childCount(), 2u);
  EXPECT_EQ(item->TxtLife->alignment(), engine::Text::Alignment::UpperCenter);

  item->BlockLogic->OnBreaked(nullptr);
  item->BlockLogic->OnFinish();
  record->posY = 0;
  item->SetPos(2, 0);
  item->MoveLocalPostion();
  EXPECT_TRUE(OnBoard(*item));
  EXPECT_FALSE(record->isDestory);

  game::BoardManager::Instance().RecycleBlock(*item);
  engine->Tick();
  EXPECT_EQ(efx.childCount(), 0u);
  Block* next = Place(1, 5, 5, 3);
  ASSERT_EQ(next, item);
  EXPECT_NE(next->TxtLife->alignment(), engine::Text::Alignment::UpperCenter);
  if (auto* sorting = next->TxtLife->gameObject().GetComponent<engine::SortingGroup>()) {
    EXPECT_FALSE(sorting->overrideSorting());
  }
}

TEST_F(BoardTest, HiddenNumberBrickBreaksWithScore) {
  Block* b = Place(29, 1, 1, 2);
  EXPECT_FALSE(b->TxtLife->gameObject().activeSelf());
  Contact(CellCentre(1, 1));
  Contact(CellCentre(1, 1));
  EXPECT_FALSE(OnBoard(*b));
  EXPECT_EQ(host.score, 10);
}

// A triangle's number sits inside the triangle, toward its right angle: at the centre of the
// largest circle the triangle holds, about a fifth of the cell from the cell's centre, in the
// triangles' smaller type.
TEST_F(BoardTest, TriangleNumberSitsInsideTowardItsRightAngle) {
  struct Case {
    int id;
    engine::Vec2 corner;  // where the right angle is, as signs
  };
  for (const Case& c : {Case{2, {-1, -1}}, Case{3, {-1, 1}}, Case{4, {1, 1}}, Case{5, {1, -1}}}) {
    SCOPED_TRACE(c.id);
    Block* b = Place(c.id, 1, 1, 4);
    engine::Vec2 cell[4];
    b->transform().GetWorldCorners(cell);
    const float width = cell[2].x - cell[0].x;
    const engine::Vec2 middle = (cell[0] + cell[2]) * 0.5f;
    const engine::RectTransform& text = b->TxtLife->transform();
    const engine::Vec2 at = (text.TransformPoint(text.rect().center()) - middle) * (1 / width);
    EXPECT_NEAR(at.x, c.corner.x * 0.207f, 0.01f);
    EXPECT_NEAR(at.y, c.corner.y * 0.207f, 0.01f);
    // Inside: on the right angle's side of the long diagonal.
    EXPECT_GT(at.x * c.corner.x + at.y * c.corner.y, 0.3f);
    EXPECT_EQ(b->TxtLife->fontSize(), 25);
    game::BoardManager::Instance().RecycleBlock(*b);
    group->blocks->clear();
    engine->Tick();
  }
}

}  // namespace
}  // namespace board_test
