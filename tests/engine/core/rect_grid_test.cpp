#include "engine/core/rect_grid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using engine::Rect;
using engine::RectGrid;
using engine::Vec2;

// The grid must never miss a rectangle that holds the point, and lists each one once.
void ExpectFindsAllHolders(const std::vector<Rect>& rects, const std::vector<std::uint8_t>& use,
                           const std::vector<Vec2>& points) {
  RectGrid grid;
  grid.Build(rects, use);
  ASSERT_FALSE(grid.empty());
  for (Vec2 p : points) {
    SCOPED_TRACE(std::to_string(p.x) + ", " + std::to_string(p.y));
    std::vector<std::uint32_t> found;
    grid.Candidates(p, found);
    std::vector<std::uint32_t> sorted = found;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
    for (std::uint32_t i = 0; i < rects.size(); ++i) {
      const bool holds = use[i] && rects[i].Contains(p);
      const bool listed = std::binary_search(sorted.begin(), sorted.end(), i);
      if (holds) {
        EXPECT_TRUE(listed) << "rectangle " << i << " missed";
      }
      if (!use[i]) {
        EXPECT_FALSE(listed) << "rectangle " << i << " is left out";
      }
    }
  }
}

// Cells that touch, as a board's bricks do: points on shared edges and corners belong to every
// rectangle that touches them.
TEST(RectGridTest, TouchingCellsAndTheirEdges) {
  constexpr float kCell = 98;
  std::vector<Rect> rects;
  for (int y = 0; y < 12; ++y) {
    for (int x = 0; x < 11; ++x) rects.push_back({kCell * x, kCell * y + 3.5f, kCell, kCell});
  }
  std::vector<std::uint8_t> use(rects.size(), 1);
  use[5] = use[40] = 0;  // a gap, an item
  std::vector<Vec2> points;
  for (int y = 0; y <= 12; ++y) {
    for (int x = 0; x <= 11; ++x) {
      const Vec2 corner{kCell * x, kCell * y + 3.5f};
      points.push_back(corner);
      points.push_back(corner + Vec2{kCell / 2, 0});
      points.push_back(corner + Vec2{0, kCell / 2});
      points.push_back(corner + Vec2{kCell / 2, kCell / 2});
    }
  }
  ExpectFindsAllHolders(rects, use, points);
}

// Rectangles of many sizes that overlap, against points spread over and around them.
TEST(RectGridTest, OverlappingRectanglesOfManySizes) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> at(-300, 900), size(1, 150);
  std::vector<Rect> rects;
  for (int i = 0; i < 80; ++i)
    rects.push_back({at(random), at(random), size(random), size(random)});
  std::vector<std::uint8_t> use(rects.size(), 1);
  std::vector<Vec2> points;
  for (int i = 0; i < 2000; ++i) points.push_back({at(random) * 1.2f, at(random) * 1.2f});
  for (const Rect& r : rects) {
    points.push_back(r.min());
    points.push_back(r.max());
    points.push_back({r.x + r.width, r.y});
  }
  ExpectFindsAllHolders(rects, use, points);
}

TEST(RectGridTest, PointsNoRectangleHolds) {
  RectGrid grid;
  grid.Build({{0, 0, 10, 10}, {20, 0, 10, 10}}, {1, 1});
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (Vec2 p : {Vec2{-1, 5}, Vec2{31, 5}, Vec2{5, 10.5f}, Vec2{nan, 5}, Vec2{5, nan}}) {
    std::vector<std::uint32_t> found;
    grid.Candidates(p, found);
    EXPECT_TRUE(found.empty()) << p.x << ", " << p.y;
  }
}

// Nothing to index (no rectangle in use, only empty ones, or spread too far for cells) gives
// an empty grid, which the caller replaces with a plain loop.
TEST(RectGridTest, NothingToIndexLeavesItEmpty) {
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* name;
    std::vector<Rect> rects;
    std::vector<std::uint8_t> use;
  };
  const Case cases[] = {
      {"none in use", {{0, 0, 10, 10}}, {0}},
      {"no list", {}, {}},
      {"no area", {{0, 0, 0, 0}, {5, 5, 0, 0}}, {1, 1}},
      {"far apart", {{0, 0, 1, 1}, {1e6f, 1e6f, 1, 1}}, {1, 1}},
      {"endless", {{0, 0, inf, 1}}, {1}},
  };
  for (const Case& c : cases) {
    RectGrid grid;
    grid.Build(c.rects, c.use);
    EXPECT_TRUE(grid.empty()) << c.name;
    std::vector<std::uint32_t> found;
    grid.Candidates({0, 0}, found);
    EXPECT_TRUE(found.empty()) << c.name;
  }
}

}  // namespace
