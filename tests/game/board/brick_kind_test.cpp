#include "game/generator/brick_kind.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <typeindex>

#include "board_fixture.h"
#include "engine/physics/polygon_collider2d.h"
#include "game/board/logica.h"
#include "game/board/logica_table.h"
#include "game/generator/level_text_reader.h"

namespace board_test {
namespace {

using game::levelgen::BrickBehaviour;
using game::levelgen::BrickKind;
using game::levelgen::BrickShape;
using game::levelgen::FindBrickKind;

// The shape a brick's picture stem draws: the triangles' stems name the corner of the right
// angle (1 bottom left, 2 top left, 3 top right, 4 bottom right), items are "buff_" pictures.
std::optional<BrickShape> ShapeOfPicture(const std::string& stem) {
  static const std::map<std::string, BrickShape> triangles = {
      {"brick_img_tri_1", BrickShape::TriangleBottomLeft},
      {"brick_img_tri_2", BrickShape::TriangleTopLeft},
      {"brick_img_tri_3", BrickShape::TriangleTopRight},
      {"brick_img_tri_4", BrickShape::TriangleBottomRight},
  };
  if (auto t = triangles.find(stem); t != triangles.end()) return t->second;
  if (stem.starts_with("buff_")) return BrickShape::Item;
  return std::nullopt;
}

// Every row of the shipped brick table has a kind, and every kind a row; the two agree on
// what counts, on the shape the picture draws and on how a gate starts.
TEST_F(BoardTest, BrickKindsAndTheShippedBrickTableAgree) {
  const auto& table = game::TemplateManager::Instance().GetBrickTemplate();
  ASSERT_FALSE(table.empty());
  for (const game::BrickTemplate& row : table) {
    const BrickKind* kind = FindBrickKind(row.id);
    ASSERT_NE(kind, nullptr) << "brick " << row.id;
    SCOPED_TRACE("brick " + std::to_string(row.id) + " (" + row.brickName + ")");
    EXPECT_EQ(kind->counts, row.brickType < 2);
    EXPECT_EQ(kind->solid, kind->shape != BrickShape::Item);
    if (std::optional<BrickShape> drawn = ShapeOfPicture(row.brickName)) {
      EXPECT_EQ(kind->shape, *drawn);
    } else {
      EXPECT_TRUE(kind->shape == BrickShape::Square || kind->shape == BrickShape::Layout);
    }
    if (kind->role == game::levelgen::BrickRole::Gate) {
      EXPECT_EQ(kind->startsOpen, row.brickName == "brick_img_open");
    }
  }
  for (const BrickKind& kind : game::levelgen::BrickKinds()) {
    EXPECT_TRUE(table.Contains(kind.id)) << "brick " << kind.id << " is not in the table";
  }
}

// Each behaviour is carried out by a class of its own, and the plain brick's class is the
// fallback only for the plain behaviour.
TEST_F(BoardTest, EveryBrickBehaviourHasAClassOfItsOwn) {
  std::set<std::type_index> classes;
  std::set<BrickBehaviour> used;
  for (const BrickKind& kind : game::levelgen::BrickKinds()) used.insert(kind.behaviour);
  for (BrickBehaviour b : used) {
    std::unique_ptr<game::Logica> made = game::LogicaTable::For(b)();
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(classes.insert(typeid(*made)).second)
        << "behaviour " << static_cast<int>(b) << " shares its class with another";
  }
}

// What a placed brick shows and how it collides follows its kind, for every shipped id.
TEST_F(BoardTest, APlacedBrickTakesItsKindsShapeSizeAndNumber) {
  const auto& table = game::TemplateManager::Instance().GetBrickTemplate();
  for (const game::BrickTemplate& row : table) {
    const BrickKind& kind = *FindBrickKind(row.id);
    SCOPED_TRACE("brick " + std::to_string(row.id));
    game::Block* b = Place(row.id, 4, 4, 5);
    ASSERT_NE(b, nullptr);
    const engine::Rect r = b->transform().rect();
    EXPECT_FLOAT_EQ(r.width, kCell * static_cast<float>(kind.width));
    EXPECT_FLOAT_EQ(r.height, kCell * static_cast<float>(kind.height));
    EXPECT_EQ(b->IsItem(), kind.shape == BrickShape::Item);
    const bool triangle =
        kind.shape == BrickShape::TriangleBottomLeft || kind.shape == BrickShape::TriangleTopLeft ||
        kind.shape == BrickShape::TriangleTopRight || kind.shape == BrickShape::TriangleBottomRight;
    EXPECT_EQ(b->mCollider->points().size(), triangle ? 3u : 4u);
    EXPECT_EQ(b->TxtLife->gameObject().activeSelf(),
              !kind.hidesLife && kind.shape != BrickShape::Item);
    if (kind.role == game::levelgen::BrickRole::Gate) {
      EXPECT_EQ(b->isOpen, kind.startsOpen);
    }
    game::BoardManager::Instance().RecycleBlock(*b);
  }
}

// A level file gives half the life of the kinds whose life is doubled.
TEST(BrickKindLevelTextTest, DoubledLifeFollowsTheKind) {
  for (const BrickKind& kind : game::levelgen::BrickKinds()) {
    SCOPED_TRACE("brick " + std::to_string(kind.id));
    const std::string id = std::to_string(kind.id);
    const std::string text = "[layer]\ntype=Tile Layer 1\ndata=\n" + id +
                             ",0,0,0,0,0,0,0,0,0,0.\n[layer]\ntype=Tile Layer 2\ndata=\n"
                             "7,0,0,0,0,0,0,0,0,0,0.\n";
    const game::levelgen::LevelTextResult read = game::levelgen::LevelTextReader().Read(text);
    ASSERT_FALSE(read.error.has_value()) << read.error->message;
    ASSERT_EQ(read.bricks.size(), 1u);
    EXPECT_EQ(read.bricks.front().life, kind.doubledLife ? 14 : 7);
  }
}

}  // namespace
}  // namespace board_test
