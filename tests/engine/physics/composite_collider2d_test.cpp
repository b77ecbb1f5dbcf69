#include "engine/physics/composite_collider2d.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/polygon_math.h"
#include "physics_scene.h"

namespace physics_test {
namespace {

using CompositeTest = PhysicsTest;

// A ball hitting the seam of two bricks side by side, at several points across the seam
// and several slants, hits one flat face: one collision, one point, and a mirror bounce.
TEST_F(CompositeTest, SeamBetweenTwoBricksIsOneFlatFace) {
  const float offsets[] = {-0.1f, -0.01f, -0.001f, 0, 0.001f, 0.01f, 0.1f};
  const float slants[] = {-0.6f, -0.2f, 0, 0.3f};
  for (float dx : offsets) {
    for (float slant : slants) {
      SCOPED_TRACE(testing::Message() << "offset " << dx << " slant " << slant);
      RestartEngine();
      auto& board = Board();
      Brick(board, "Left", {1.75f, 3.25f});
      Brick(board, "Right", {2.25f, 3.25f});
      Vec2 v = Vec2{slant, 1}.Normalized() * 10;
      // Aim so the ball meets the bricks' bottom (y = 3, less the 0.01 skin of the physics
      // engine's shapes) at x = 2 + dx.
      float rise = 3.0f - 0.01f - 0.1f - 1.0f;
      auto& ball = Ball("Ball", {2 + dx - v.x / v.y * rise, 1}, v);
      auto& rec = Record(ball.gameObject());
      engine->TickFrames(30);
      ASSERT_EQ(rec.seen.size(), 1u);
      ASSERT_EQ(rec.seen[0].contacts.size(), 1u);
      EXPECT_NEAR(rec.seen[0].contacts[0].normal.x, 0, 1e-4);
      EXPECT_NEAR(rec.seen[0].contacts[0].normal.y, -1, 1e-4);
      // Where in its last step the ball touched moves the point a little along the slant.
      float x = rec.seen[0].contacts[0].point.x;
      EXPECT_NEAR(x, 2 + dx, 0.01f);
      if (std::fabs(x - 2) > 1e-4f) {
        EXPECT_EQ(rec.seen[0].member, x < 2 ? "Left" : "Right");
      }
      EXPECT_NEAR(ball.velocity().x, v.x, 1e-3);
      EXPECT_NEAR(ball.velocity().y, -v.y, 1e-3);
    }
  }
}

float Area(const std::vector<Vec2>& loop) {
  return engine::polygon::SignedArea(loop);
}

TEST_F(CompositeTest, RowOfBricksMergesIntoOneLoopFacingOut) {
  auto& board = Board();
  for (int i = 0; i < 3; ++i) {
    // Positions as a board computes them, with float round-off at the shared edges.
    float x = 0.1f * 3 + static_cast<float>(i) * (1.0f / 3.0f) * 1.5f;
    Brick(board, "B" + std::to_string(i), {x, 0.7f}, Shape::Square, 0.5f);
  }
  auto loops = board.outline();
  ASSERT_EQ(loops.size(), 1u);
  EXPECT_EQ(loops[0].size(), 4u);
  EXPECT_GT(Area(loops[0]), 0);  // counter-clockwise: the chain's faces point out
  EXPECT_NEAR(Area(loops[0]), 1.5f * 0.5f, 1e-3f);
}

// A ring of eight bricks around an empty cell: the outside faces out, the hole faces in, and
// a ball inside the hole bounces off its walls.
TEST_F(CompositeTest, HoleInTheBoardFacesTheBallInside) {
  Box({5, 5});
  auto& board = Board();
  for (int x = 0; x < 3; ++x) {
    for (int y = 0; y < 3; ++y) {
      if (x == 1 && y == 1) continue;
      Brick(board, "B", {1.0f + 0.5f * x, 1.0f + 0.5f * y});
    }
  }
  auto loops = board.outline();
  ASSERT_EQ(loops.size(), 2u);
  int outer = Area(loops[0]) > 0 ? 0 : 1;
  EXPECT_GT(Area(loops[outer]), 0);
  EXPECT_LT(Area(loops[1 - outer]), 0);
  auto& ball = Ball("Ball", {1.5f, 1.5f}, Vec2{0.3f, 1}.Normalized() * 10, 0.08f);
  engine->TickFrames(120);
  Vec2 p = ball.position();
  EXPECT_TRUE(std::fabs(p.x - 1.5f) < 0.25f && std::fabs(p.y - 1.5f) < 0.25f) << p.x << ", " << p.y;
}

TEST_F(CompositeTest, OutlineFollowsBricksRemovedAndMovedOncePerStep) {
  auto& board = Board();
  auto& a = Brick(board, "A", {0.25f, 0.25f});
  Brick(board, "B", {0.75f, 0.25f});
  auto& c = Brick(board, "C", {1.25f, 0.25f});
  ASSERT_EQ(board.outline().size(), 1u);
  c.gameObject().SetActive(false);  // a broken brick goes back to the pool
  scene().Destroy(a.gameObject());
  engine->Tick();
  auto loops = board.outline();
  ASSERT_EQ(loops.size(), 1u);
  EXPECT_NEAR(Area(loops[0]), 0.25f, 1e-3f);
  // The board moves a row down: the brick goes with it, and the outline too.
  auto* b = scene().Find("Board/B");
  b->transform().SetPosition({0.75f, -0.25f});
  engine->Tick();
  loops = board.outline();
  ASSERT_EQ(loops.size(), 1u);
  float minY = 1;
  for (Vec2 p : loops[0]) minY = std::min(minY, p.y);
  EXPECT_NEAR(minY, -0.5f, 1e-3f);
  // A brick back from the pool joins again (corner to corner with B).
  c.gameObject().SetActive(true);
  float area = 0;
  for (const auto& loop : board.outline()) area += Area(loop);
  EXPECT_NEAR(area, 0.5f, 1e-3f);
}

// Only the bricks that changed are measured again on a rebuild; one that changed shape as
// another left, or moved while it was back in the pool, must not keep its old outline.
TEST_F(CompositeTest, OutlineFollowsShapesChangedWhileOthersLeaveAndJoin) {
  auto& board = Board();
  Brick(board, "A", {0.25f, 0.25f});
  auto& b = Brick(board, "B", {0.75f, 0.25f});
  auto& c = Brick(board, "C", {1.25f, 0.25f});
  engine->Tick();
  auto totalArea = [&] {
    float area = 0;
    for (const auto& loop : board.outline()) area += Area(loop);
    return area;
  };
  c.gameObject().SetActive(false);
  b.SetPoints({{-0.25f, -0.25f}, {0.25f, -0.25f}, {0.25f, 0.75f}, {-0.25f, 0.75f}});
  engine->Tick();
  EXPECT_NEAR(totalArea(), 0.25f + 0.5f, 1e-3f);
  c.transform().SetPosition({0.75f, -0.25f});
  c.gameObject().SetActive(true);
  engine->Tick();
  EXPECT_NEAR(totalArea(), 1.0f, 1e-3f);
  auto loops = board.outline();
  ASSERT_EQ(loops.size(), 1u);
  float minY = 1;
  for (Vec2 p : loops[0]) minY = std::min(minY, p.y);
  EXPECT_NEAR(minY, -0.5f, 1e-3f);
}

TEST_F(CompositeTest, BrickTurnedIntoAnItemLeavesTheOutlineAndTriggers) {
  auto& board = Board();
  Brick(board, "Brick", {0.25f, 2.25f});
  auto& item = Brick(board, "Item", {0.75f, 2.25f});
  item.SetUsedByComposite(false);
  item.SetTrigger(true);
  auto& onItem = Record(item.gameObject());
  EXPECT_EQ(board.memberCount(), 1u);
  auto& ball = Ball("Ball", {0.75f, 0}, {0, 10});
  engine->TickFrames(60);
  ASSERT_EQ(onItem.seen.size(), 1u);
  EXPECT_EQ(onItem.seen[0].what, "trigger");
  EXPECT_GT(ball.position().y, 3);
}

TEST_F(CompositeTest, CollisionNamesTheBrickUnderTheContact) {
  auto& board = Board();
  Brick(board, "Square", {0.25f, 2.25f});
  Brick(board, "Slope", {0.75f, 2.25f}, Shape::TopRight);
  auto& onBoard = Record(board.gameObject());
  auto& ball = Ball("Ball", {0.2f, 0}, Vec2{0.25f, 1}.Normalized() * 10);
  engine->TickFrames(60);
  ASSERT_GE(onBoard.seen.size(), 1u);
  EXPECT_EQ(onBoard.seen[0].other, "Ball");
  EXPECT_EQ(onBoard.seen[0].member, "Slope");
  EXPECT_LT(ball.velocity().y, 0);
}

// The brick a contact point lies on or next to: the one holding it, the first made of two
// that share the edge it is on, one within the reach of its nearest point (not only of its
// box), none beyond; and after the board moved, the bricks where they went.
TEST_F(CompositeTest, MemberAtNamesTheBrickUnderOrNextToAPoint) {
  auto& board = Board();
  Brick(board, "A", {0.25f, 0.25f});
  Brick(board, "B", {0.75f, 0.25f});
  Brick(board, "C", {2.25f, 0.25f});
  Brick(board, "D", {0.25f, 1.75f}, Shape::TopRight);
  engine->Tick();
  struct Case {
    const char* where;
    Vec2 at;
    const char* expected;  // null: no brick
  };
  auto check = [&](const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.where);
      engine::Collider2D* member = board.MemberAt(c.at);
      if (!c.expected) {
        EXPECT_EQ(member, nullptr);
        continue;
      }
      ASSERT_NE(member, nullptr);
      EXPECT_EQ(member->gameObject().name(), c.expected);
    }
  };
  check({
      {"inside A", {0.2f, 0.3f}, "A"},
      {"on the edge A and B share", {0.5f, 0.25f}, "A"},
      {"just inside B", {0.52f, 0.25f}, "B"},
      {"a little below A", {0.25f, -0.04f}, "A"},
      {"below A beyond the reach", {0.25f, -0.06f}, nullptr},
      {"in the gap, near B", {1.03f, 0.25f}, "B"},
      {"in the middle of the gap", {1.5f, 0.25f}, nullptr},
      {"off C's corner, within the reach", {2.53f, 0.53f}, "C"},
      {"off C's corner, within its box's reach only", {2.54f, 0.54f}, nullptr},
      {"in the slope's empty corner", {0.05f, 1.55f}, nullptr},
      {"on the slope", {0.4f, 1.9f}, "D"},
  });
  board.transform().SetPosition({0, -1});
  engine->Tick();
  check({
      {"inside A, moved", {0.2f, -0.7f}, "A"},
      {"where A was", {0.2f, 0.3f}, nullptr},
      {"on the slope, moved", {0.4f, 0.9f}, "D"},
  });
}

}  // namespace
}  // namespace physics_test
