/*
 * Bricks are placed on the fixture's board and driven by ball contacts, clearing events on the
 * event bus or direct calls such as EarthQuake and ReductionLife; the tests then read back life,
 * label, pictures, score and whether the brick is still on the board. Most go through Place, which
 * lists a record in the group and shows a pooled brick object for it. Because objects are pooled,
 * loops that place bricks repeatedly give the survivors back before the next round, and a Block
 * pointer kept across a recycle may already stand for another brick. ClearingTest adds a patch of
 * bricks keyed by cell, so that an event's reach can be compared as a set of cells.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <utility>

#include "board_fixture.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/res/resource_loader.h"
#include "engine/ui/image.h"
#include "game/board/logica.h"

namespace board_test {
namespace {

using game::Block;

// The third hit breaks the brick without rewriting its label, so the text goes 3, 2, 1 and then
// stays at 1 instead of showing 0.
TEST_F(BoardTest, LifeThreeCountsDownAndBreaksWithoutShowingZero) {
  Block* b = Place(1, 5, 5, 3);
  ASSERT_NE(b, nullptr);
  // The list starts with the untouched label, which is why three hits give four entries.
  std::vector<std::string> shown{LifeText(*b)};
  for (int hit = 0; hit < 3; ++hit) {
    Contact(CellCentre(5, 5));
    // The label is read straight after the contact, before any frame runs, so the new number has
    // to be there at once.
    shown.push_back(LifeText(*b));
    engine->TickFrames(20);
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"3", "2", "1", "1"}));
  EXPECT_FALSE(OnBoard(*b));
  EXPECT_TRUE(group->blocks->back()->isDestory);
  // A first break is worth 10, and the two hits before it score nothing.
  EXPECT_EQ(host.score, 10);
}

// The point x = 4 * 98 = 392 is both the right edge of column 3 and the left edge of column 4.
// Trigger boxes reach a little past their cell, so both bricks hold it, while column 6 starts at
// 588 and is untouched.
TEST_F(BoardTest, ContactOnTheSeamTakesOneLifeFromEachNeighbour) {
  Block* a = Place(1, 3, 5, 5);
  Block* b = Place(1, 4, 5, 5);
  Block* far = Place(1, 6, 5, 5);
  Contact({kCell * 4, kCell * 5.5f});
  EXPECT_EQ(a->GetLife(), 4);
  EXPECT_EQ(b->GetLife(), 4);
  EXPECT_EQ(far->GetLife(), 5);
  // Just past the enlarged box of the left brick only the right one counts.
  Contact({kCell * 4 + kCell * 0.1f, kCell * 5.5f});
  // The second point is 9.8 units further right, at 401.8: the left brick stays at 4 and the right
  // one drops from 4 to 3.
  EXPECT_EQ(a->GetLife(), 4);
  EXPECT_EQ(b->GetLife(), 3);
}

// The ball id picks the outcome for a brick of life 50: id 0 takes one life, id 1 takes one life
// and breaks the brick whatever is left, and id 2 leaves it alone.
TEST_F(BoardTest, BallSkillDecidesBetweenHitBreakAndNothing) {
  struct Case {
    int ballId;
    int life;
    bool broken;
  };
  for (const Case& c : {Case{0, 49, false}, Case{1, 49, true}, Case{2, 50, false}}) {
    SCOPED_TRACE(c.ballId);
    Block* b = Place(1, 2, 2, 50);
    Contact(CellCentre(2, 2), c.ballId);
    EXPECT_EQ(b->GetLife(), c.life);
    EXPECT_EQ(!OnBoard(*b), c.broken);
    // The brick that id 1 broke has already left the board, so just the survivors are given back
    // before the cell is used again.
    if (OnBoard(*b)) game::BoardManager::Instance().RecycleBlock(*b);
    engine->Tick();
  }
}

// Each call below is aimed at the item's own cell, its row or its column, so a brick that counted
// would be hit or broken by it. An item keeps its life of 4, stays shown, and its record is not
// marked destroyed.
TEST_F(BoardTest, ItemsIgnoreHitsAndEveryClearingEvent) {
  for (int id : {13, 14, 15, 16, 17}) {
    SCOPED_TRACE(id);
    Block* item = Place(id, 5, 5, 4);
    ASSERT_TRUE(item->IsItem());
    auto& bus = engine::EventBus::Of();
    Contact(CellCentre(5, 5), 0);
    Contact(CellCentre(5, 5), 1);
    // The first two numbers are column and row. A -1 stands for no cell, so nothing on the line is
    // spared and the item is really within reach.
    bus.Send(game::OnAcrossEvent{-1, 5, true});
    bus.Send(game::OnVerticalEvent{5, -1, true});
    bus.Send(game::OnCrossEvent{5, 5, true});
    bus.Send(game::OnBombEvent{5, 5, true});
    item->EarthQuake();
    EXPECT_EQ(item->GetLife(), 4);
    EXPECT_TRUE(OnBoard(*item));
    EXPECT_FALSE(group->blocks->back()->isDestory);
    game::BoardManager::Instance().RecycleBlock(*item);
    engine->Tick();
  }
}

// The threshold is a life of 20: 19 breaks outright, while 20 is replaced by a random life from 1
// to 20 and the brick survives.
TEST_F(BoardTest, EarthQuakeBreaksBelowTwentyAndOtherwiseLeavesAtLeastOne) {
  Block* weak = Place(1, 0, 0, 19);
  weak->EarthQuake();
  EXPECT_FALSE(OnBoard(*weak));
  std::set<int> seen;
  for (int round = 0; round < 40; ++round) {
    Block* strong = Place(1, 1, 0, 20);
    strong->EarthQuake();
    ASSERT_TRUE(OnBoard(*strong));
    EXPECT_GE(strong->GetLife(), 1);
    EXPECT_LE(strong->GetLife(), 20);
    // The label has to be rewritten along with the drawn life, or the player would see the old
    // number.
    EXPECT_EQ(LifeText(*strong), std::to_string(strong->GetLife()));
    seen.insert(strong->GetLife());
    game::BoardManager::Instance().RecycleBlock(*strong);
  }
  // Forty rounds that start from the same life must give at least six different results, which a
  // fixed or repeated draw would not.
  EXPECT_GT(seen.size(), 5u) << "every quake should draw afresh";
}

// Which cells of a 7 × 7 patch (columns and rows 2..8) a clearing event takes out.
class ClearingTest : public BoardTest {
 protected:
  // The default range spans all 11 columns, giving 11 * 7 = 77 bricks of life 50. Entries for the
  // same cells are overwritten, so recycle and clear the previous patch before filling again.
  void Fill(int from = 0, int to = 10) {
    for (int x = from; x <= to; ++x)
      for (int y = 2; y <= 8; ++y) bricks[{x, y}] = Place(1, x, y, 50);
  }
  // A cell counts as gone when its brick is unregistered or hidden, which is how a broken brick
  // ends up.
  std::set<std::pair<int, int>> Gone() const {
    std::set<std::pair<int, int>> out;
    for (const auto& [cell, b] : bricks)
      if (!OnBoard(*b)) out.insert(cell);
    return out;
  }
  // Compares against the life of 50 that Fill gives, so the two numbers must change together.
  // Broken bricks are left out, which keeps this set disjoint from Gone.
  std::set<std::pair<int, int>> Hit() const {
    std::set<std::pair<int, int>> out;
    for (const auto& [cell, b] : bricks)
      if (OnBoard(*b) && b->GetLife() < 50) out.insert(cell);
    return out;
  }
  // Keyed by {column, row}. The pointers belong to pooled objects and are stale for their cell
  // once recycled.
  std::map<std::pair<int, int>, Block*> bricks;
};

// Nine bricks break, worth 10 to 90 in steps of 10, so the total of 450 also shows that each of
// them scored exactly once.
TEST_F(ClearingTest, BombTakesTheThreeByThreeAroundItsCell) {
  Fill(2, 8);
  engine::EventBus::Of().Send(game::OnBombEvent{5, 5, true});
  std::set<std::pair<int, int>> expected;
  for (int x = 4; x <= 6; ++x)
    for (int y = 4; y <= 6; ++y) expected.insert({x, y});
  EXPECT_EQ(Gone(), expected);
  EXPECT_EQ(host.score, 10 + 20 + 30 + 40 + 50 + 60 + 70 + 80 + 90);
}

// There is no column to the left of 0, so the square shrinks to two columns of three. Columns 2
// and 3 are filled to show that the blast stops there.
TEST_F(ClearingTest, BombInColumnZeroReachesColumnsZeroAndOne) {
  Fill(0, 3);
  engine::EventBus::Of().Send(game::OnBombEvent{0, 5, true});
  EXPECT_EQ(Gone(),
            (std::set<std::pair<int, int>>{{0, 4}, {0, 5}, {0, 6}, {1, 4}, {1, 5}, {1, 6}}));
}

// Across and vertical events skip the cell they name, because the sender sits there; a cross event
// includes its centre. The flag decides whether the reached bricks break or merely lose life.
TEST_F(ClearingTest, LinesBreakOrHitTheirCellsAndSpareTheSender) {
  struct Case {
    const char* name;
    std::function<void()> send;
    std::set<std::pair<int, int>> cells;
    bool destroys;
  };
  // The expected sets follow the filled patch: columns 0 to 10 here and rows 2 to 8 below. An
  // exception of -1 matches no cell.
  auto row = [](int y, int except) {
    std::set<std::pair<int, int>> s;
    for (int x = 0; x <= 10; ++x)
      if (x != except) s.insert({x, y});
    return s;
  };
  auto column = [](int x, int except) {
    std::set<std::pair<int, int>> s;
    for (int y = 2; y <= 8; ++y)
      if (y != except) s.insert({x, y});
    return s;
  };
  // The set holds the crossing cell once, so a cross covers 11 + 7 - 1 = 17 cells.
  auto both = [&](int x, int y) {
    auto s = row(y, -1);
    for (auto c : column(x, -1)) s.insert(c);
    return s;
  };
  auto& bus = engine::EventBus::Of();
  // The sends are stored as functions because each must run after its own fresh Fill, not while
  // the table is built.
  const std::vector<Case> cases = {
      {"across x=-1 breaks the whole row",
       [&] {
         bus.Send(game::OnAcrossEvent{-1, 4, true});
       },
       row(4, -1), true},
      {"across spares its own column",
       [&] {
         bus.Send(game::OnAcrossEvent{3, 4, true});
       },
       row(4, 3), true},
      {"across hit",
       [&] {
         bus.Send(game::OnAcrossEvent{-1, 6, false});
       },
       row(6, -1), false},
      {"vertical spares its own row",
       [&] {
         bus.Send(game::OnVerticalEvent{2, 5, true});
       },
       column(2, 5), true},
      {"vertical hit",
       [&] {
         bus.Send(game::OnVerticalEvent{7, 3, false});
       },
       column(7, 3), false},
      {"cross",
       [&] {
         bus.Send(game::OnCrossEvent{5, 5, true});
       },
       both(5, 5), true},
      {"cross hit",
       [&] {
         bus.Send(game::OnCrossEvent{0, 8, false});
       },
       both(0, 8), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fill();
    c.send();
    EXPECT_EQ(c.destroys ? Gone() : Hit(), c.cells);
    // The opposite set must be empty: a breaking event leaves no survivor damaged, and a hitting
    // event breaks nothing.
    EXPECT_EQ(c.destroys ? Hit() : Gone(), (std::set<std::pair<int, int>>{}));
    // Broken bricks are in the map too; giving one back a second time changes nothing.
    for (auto& [cell, b] : bricks) game::BoardManager::Instance().RecycleBlock(*b);
    bricks.clear();
    engine->Tick();
  }
}

// A full patch of bricks is looked up through the hub's grid: each contact still takes one
// life from exactly the bricks whose boxes hold one of its points, seams and corners included.
TEST_F(ClearingTest, BallContactsOnAFullPatchHitTheBricksUnderTheirPoints) {
  struct Case {
    const char* name;
    std::vector<engine::Vec2> points;
    std::set<std::pair<int, int>> cells;
  };
  // Points on an edge belong to all bricks that touch it: two on a seam, four on a corner. The far
  // corner (11 * 98, 9 * 98) touches just the brick at (10, 8), and row 0 lies two rows below the
  // patch.
  const std::vector<Case> cases = {
      {"a cell's centre", {CellCentre(5, 5)}, {{5, 5}}},
      {"the seam of two", {{kCell * 4, kCell * 5.5f}}, {{3, 5}, {4, 5}}},
      {"the corner of four", {{kCell * 4, kCell * 5}}, {{3, 4}, {4, 4}, {3, 5}, {4, 5}}},
      {"the patch's far corner", {{kCell * 11, kCell * 9}}, {{10, 8}}},
      {"below the patch", {CellCentre(5, 0)}, {}},
      {"two points far apart", {CellCentre(0, 2), CellCentre(10, 8)}, {{0, 2}, {10, 8}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fill();
    game::OnCollisionEnterEvent e;
    // All points travel in one event, as when a ball touches several places at once; the fixture's
    // Contact carries a single point.
    for (engine::Vec2 p : c.points) e.contacts.push_back({p, {0, 1}});
    engine::EventBus::Of().Send(e);
    EXPECT_EQ(Hit(), c.cells);
    for (auto& [cell, b] : bricks) game::BoardManager::Instance().RecycleBlock(*b);
    bricks.clear();
    engine->Tick();
  }
}

// The band picture and the hit flash are kept between hits: a brick back from the pool as
// another kind, in the same band, shows the new kind's pictures.
TEST_F(BoardTest, ABrickBackFromThePoolShowsItsNewKindsPictures) {
  struct Kind {
    int id;
    const char* band;
    const char* flash;
  };
  // Going from kind 1 to 2 and back catches a picture kept from either one.
  const Kind kinds[] = {
      {1, "brick_img_square_2", "brick_img_square_2_2"},
      {2, "brick_img_tri_1_2", "brick_img_tri_1_2"},
      {1, "brick_img_square_2", "brick_img_square_2_2"},
  };
  for (const Kind& k : kinds) {
    SCOPED_TRACE(k.band);
    Block* b = Place(k.id, 3, 3, 25, 10);
    // The hit brings up the flash picture and takes life from 25 to 24, which stays in band 2, so
    // the kind is all that differs between rounds.
    b->ReductionLife(1);
    ASSERT_EQ(b->lifeType, 2);
    ASSERT_NE(b->blockImage->sprite(), nullptr);
    EXPECT_EQ(b->blockImage->sprite()->name, k.band);
    ASSERT_NE(b->light->sprite(), nullptr);
    EXPECT_EQ(b->light->sprite()->name, k.flash);
    game::BoardManager::Instance().RecycleBlock(*b);
    engine->Tick();
  }
}

// With a width of 10, life 25 lies in band 2 and life 19 in band 1; six single hits cross the
// boundary at 20 and the picture follows.
TEST_F(BoardTest, ColourBandsFollowLifeAtBandWidthTen) {
  Block* b = Place(1, 3, 3, 25, 10);
  EXPECT_EQ(b->lifeType, 2);
  ASSERT_NE(b->blockImage->sprite(), nullptr);
  EXPECT_EQ(b->blockImage->sprite()->name, "brick_img_square_2");
  for (int i = 0; i < 6; ++i) b->ReductionLife(1);
  EXPECT_EQ(b->GetLife(), 19);
  EXPECT_EQ(b->lifeType, 1);
  EXPECT_EQ(b->blockImage->sprite()->name, "brick_img_square_1");

  Block* low = Place(1, 4, 3, 10, 10);
  // A life equal to the band width is a case of its own: lifeType is 6, yet the picture is that of
  // band 1.
  EXPECT_EQ(low->lifeType, 6);
  EXPECT_EQ(low->blockImage->sprite()->name, "brick_img_square_1");
  // The band width is rounded to three decimals, halves to even.
  Block* odd = Place(1, 5, 3, 7, 1.0005f);
  EXPECT_FLOAT_EQ(odd->intervalLife, 1.0f);
}

// One object passes through square, triangle, item and square again. The last square must match
// the first in shape, flags, label and behaviour.
TEST_F(BoardTest, AReusedObjectCarriesNothingOfItsPreviousBrick) {
  auto& manager = game::BoardManager::Instance();
  Block* square = Place(1, 2, 2, 5);
  // The outlines are copied, since the collider and trigger are reshaped when the object becomes a
  // triangle.
  const std::vector<engine::Vec2> squareSolid = square->mCollider->points();
  const std::vector<engine::Vec2> squareTrigger = square->mTrigger->points();
  // Plants leftovers for the recycling to clear: a child under the effects group and a changed
  // font size.
  square->EfxGroup->gameObject().scene().CreateObject("leftover", &square->EfxGroup->gameObject());
  square->TxtLife->SetFontSize(25);
  manager.RecycleBlock(*square);
  engine->Tick();

  Block* tri = Place(4, 2, 2, 5);
  // Stops the test if another object comes back, because the checks below would then prove nothing
  // about reuse.
  ASSERT_EQ(tri, square) << "the pool hands the same object out again";
  EXPECT_EQ(tri->mCollider->points().size(), 3u);
  EXPECT_EQ(tri->mTrigger->points().size(), 3u);
  EXPECT_EQ(tri->EfxGroup->gameObject().childCount(), 0u);
  EXPECT_EQ(tri->gameObject().GetComponent<game::Logica>(), tri->BlockLogic.Get());
  manager.RecycleBlock(*tri);
  engine->Tick();

  Block* item = Place(16, 2, 2, 1);
  ASSERT_EQ(item, square);
  EXPECT_TRUE(item->IsItem());
  // An item takes no part in the board's composite outline and its trigger is off; both must be
  // switched back on for the next square.
  EXPECT_FALSE(item->mCollider->usedByComposite());
  EXPECT_FALSE(item->mTrigger->enabled());
  manager.RecycleBlock(*item);
  engine->Tick();

  Block* again = Place(1, 2, 2, 5);
  ASSERT_EQ(again, square);
  EXPECT_EQ(again->mCollider->points(), squareSolid);
  EXPECT_EQ(again->mTrigger->points(), squareTrigger);
  EXPECT_FALSE(again->IsItem());
  EXPECT_TRUE(again->mCollider->usedByComposite());
  EXPECT_TRUE(again->mTrigger->enabled() && again->mTrigger->isTrigger());
  EXPECT_TRUE(again->TxtLife->gameObject().activeSelf());
  EXPECT_EQ(LifeText(*again), "5");
  EXPECT_FLOAT_EQ(again->TxtLife->fontSize(), 37) << "a triangle's smaller number stays behind";
  std::vector<game::Logica*> behaviours;
  again->gameObject().GetComponentsInChildren<game::Logica>(behaviours, true);
  // Four kinds in a row must leave one behaviour component, not one for each kind.
  EXPECT_EQ(behaviours.size(), 1u);
}

// The offset is 0.63 * 98 = 61.74 units from the centre, 12.74 past the cell's edge. The bricks
// stand two rows apart, so neither contact can reach the other one.
TEST_F(BoardTest, TriangleTriggerBoxReachesFurtherThanTheSquares) {
  // Id 2 has its right angle bottom left; its trigger's long side lies further out.
  Block* tri = Place(2, 5, 5, 9);
  Block* square = Place(1, 5, 7, 9);
  const float past = kCell * 0.63f;  // beyond the square's box, inside the triangle's
  Contact(CellCentre(5, 5) + engine::Vec2{past, 0});
  Contact(CellCentre(5, 7) + engine::Vec2{past, 0});
  EXPECT_EQ(tri->GetLife(), 8);
  EXPECT_EQ(square->GetLife(), 9);
}

// The layout has the other child widgets but no "light". LocateBlock then returns null, and the
// error names both the layout and the widget, so a broken layout can be traced.
TEST_F(BoardTest, ABrickLayoutWithoutAWidgetIsRefusedByName) {
  testing_support::TempDir dir;
  std::filesystem::create_directories(dir.path() / "layouts");
  {
    // The inner scope closes the stream, so the whole layout is on disk before the loader reads
    // it.
    std::ofstream out(dir.path() / "layouts" / "brickwithoutlight.json");
    out << R"({"name": "brickwithoutlight", "components": [{"type": "Image"},
      {"type": "PolygonCollider2D"}, {"type": "Block"}],
      "children": [{"name": "TxtLife", "components": [{"type": "Text"}]},
                   {"name": "door", "components": [{"type": "Image"}], "children": [
                     {"name": "left", "components": [{"type": "Image"}]},
                     {"name": "righr", "components": [{"type": "Image"}]}]},
                   {"name": "EfxGroup"}]})";
  }
  // The root moves after SetUp has loaded the shipped tables and layouts, and a separate manager
  // is used so that the fixture's own pool plays no part.
  engine::ResourceLoader::Of().SetRoot(dir.path());
  auto& m = engine->scene().CreateObject("Other").AddComponent<game::BoardManager>();
  m.Init("brickwithoutlight");
  EXPECT_EQ(m.LocateBlock(), nullptr);
  EXPECT_NE(m.lastError().find("brickwithoutlight"), std::string::npos) << m.lastError();
  EXPECT_NE(m.lastError().find("'light'"), std::string::npos) << m.lastError();
}

}  // namespace
}  // namespace board_test
