#include "engine/physics/outline_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/physics/polygon_math.h"

namespace {

using engine::OutlineBuilder;
using engine::Vec2;

// Cells of a board drawn as text, top row first: '#' is a square brick of side 0.5.
// `extraCorner` adds a fifth, collinear point to every square, which sends the squares
// through the general clipping path instead of the grid of rectangles.
std::vector<std::vector<Vec2>> Squares(const std::vector<std::string>& rows, bool extraCorner) {
  std::vector<std::vector<Vec2>> out;
  const float w = 0.5f;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    for (std::size_t c = 0; c < rows[r].size(); ++c) {
      if (rows[r][c] != '#') continue;
      // Centres as a board computes them, so shared edges carry float round-off.
      float cx = (static_cast<float>(c) + 0.5f) * w + 0.1f * 3;
      float cy = (static_cast<float>(rows.size() - 1 - r) + 0.5f) * w * (1.0f / 3.0f) * 3;
      float h = w / 2;
      std::vector<Vec2> sq{{cx - h, cy - h}, {cx + h, cy - h}, {cx + h, cy + h}, {cx - h, cy + h}};
      if (extraCorner) sq.insert(sq.begin() + 1, Vec2{cx, cy - h});
      out.push_back(sq);
    }
  }
  return out;
}

float SegmentDistance(Vec2 p, Vec2 a, Vec2 b) {
  Vec2 e = b - a;
  float t = std::clamp(Vec2::Dot(p - a, e) / e.LengthSquared(), 0.0f, 1.0f);
  return Vec2::Distance(p, a + e * t);
}

std::vector<float> SortedAreas(const std::vector<std::vector<Vec2>>& loops) {
  std::vector<float> areas;
  for (const auto& loop : loops) areas.push_back(engine::polygon::SignedArea(loop));
  std::sort(areas.begin(), areas.end());
  return areas;
}

struct Layout {
  const char* name;
  std::vector<std::string> rows;
  std::size_t loops;
};

// Square bricks merge on a grid; the result must match the general union of the same
// squares: as many loops, the same signed areas (outsides counter-clockwise, holes
// clockwise), corners only and no vertex off the other's outline.
TEST(OutlineBuilderTest, SquaresMergeLikeTheGeneralUnion) {
  const std::vector<Layout> layouts = {
      {"single", {"#"}, 1},
      {"row", {"####"}, 1},
      {"ell", {"#..", "#..", "###"}, 1},
      {"ring", {"###", "#.#", "###"}, 2},
      {"island in a hole", {"#####", "#...#", "#.#.#", "#...#", "#####"}, 3},
      {"apart", {"#.#", "...", "#.#"}, 4},
      {"comb", {"#.#.#", "#####"}, 1},
      {"corner to corner", {"#.", ".#"}, 1},
      {"stairs", {"#..", "##.", ".##"}, 1},
  };
  for (const Layout& l : layouts) {
    SCOPED_TRACE(l.name);
    auto grid = OutlineBuilder::Union(Squares(l.rows, false));
    auto general = OutlineBuilder::Union(Squares(l.rows, true));
    ASSERT_EQ(general.size(), l.loops);
    ASSERT_EQ(grid.size(), general.size());
    auto a = SortedAreas(grid), b = SortedAreas(general);
    for (std::size_t i = 0; i < a.size(); ++i) EXPECT_NEAR(a[i], b[i], 1e-4f);
    std::size_t gridCorners = 0, generalCorners = 0;
    for (const auto& loop : grid) gridCorners += loop.size();
    for (const auto& loop : general) generalCorners += loop.size();
    EXPECT_EQ(gridCorners, generalCorners);
    for (const auto& loop : grid) {
      for (Vec2 p : loop) {
        float nearest = 1;
        for (const auto& other : general) {
          for (std::size_t k = 0; k < other.size(); ++k) {
            nearest =
                std::min(nearest, SegmentDistance(p, other[k], other[(k + 1) % other.size()]));
          }
        }
        EXPECT_LT(nearest, 1e-4f) << p.x << ", " << p.y;
      }
    }
  }
}

// Squares and slopes together: the slope's long side closes the step the squares leave.
TEST(OutlineBuilderTest, SlopesJoinTheSquaresOutline) {
  auto shapes = Squares({"#.", "##"}, false);
  shapes.push_back({{0.8f, 0.5f}, {1.3f, 0.5f}, {0.8f, 1.0f}});  // half the empty cell
  auto loops = OutlineBuilder::Union(shapes);
  ASSERT_EQ(loops.size(), 1u);
  EXPECT_EQ(loops[0].size(), 5u);
  EXPECT_NEAR(engine::polygon::SignedArea(loops[0]), 3 * 0.25f + 0.125f, 1e-3f);
}

}  // namespace
