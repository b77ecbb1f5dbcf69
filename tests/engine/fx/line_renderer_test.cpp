/*
 * Checks the mesh a line renderer builds from its points. All cases but the last set the line's
 * fields, call BuildMesh directly and compare vertices by index, so they depend on vertex order: a
 * plain strip has two vertices a point, the one left of the direction of travel first, while a
 * tiled line has four vertices a quad. The last case goes through Draw to see what reaches a draw
 * list. No frame is ticked between setting a field and building.
 */
#include "engine/fx/line_renderer.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "support/engine_test.h"

namespace {

using engine::Vec2;

class LineRendererTest : public testing_support::EngineTest {
 protected:
  engine::LineRenderer& Make() {
    return engine->scene().CreateObject("line").AddComponent<engine::LineRenderer>();
  }
};

// Width and colour blend along the line. The middle point is half-way, so its width is 0.3, its
// edges lie 0.15 to either side and its u is 0.5. Three points give 3 x 2 vertices; two segments
// of two triangles give 12 indices.
TEST_F(LineRendererTest, StraightLineIsAStripOfItsWidthsAndColours) {
  auto& line = Make();
  line.SetPositions({{0, 0}, {2, 0}, {4, 0}});
  line.startWidth = 0.4f;
  line.endWidth = 0.2f;
  line.startColor = {1, 0, 0, 1};
  line.endColor = {0, 0, 1, 0};
  std::vector<engine::DrawVertex> v;
  std::vector<std::uint16_t> idx;
  line.BuildMesh(v, idx);
  ASSERT_EQ(v.size(), 6u);
  EXPECT_EQ(idx.size(), 12u);
  struct {
    size_t i;
    Vec2 pos;
    float u;
  } expect[] = {{0, {0, 0.2f}, 0},      {1, {0, -0.2f}, 0}, {2, {2, 0.15f}, 0.5f},
                {3, {2, -0.15f}, 0.5f}, {4, {4, 0.1f}, 1},  {5, {4, -0.1f}, 1}};
  for (const auto& e : expect) {
    EXPECT_NEAR(v[e.i].position.x, e.pos.x, 1e-5f) << e.i;
    EXPECT_NEAR(v[e.i].position.y, e.pos.y, 1e-5f) << e.i;
    EXPECT_NEAR(v[e.i].uv.x, e.u, 1e-5f) << e.i;
  }
  EXPECT_NEAR(v[2].color.r, 0.5f, 1e-5f);
  EXPECT_NEAR(v[5].color.a, 0, 1e-5f);
}

// The object's offset takes the corner (1, 0) to (6, 5). At a half width of 0.1 the left turn puts
// the outer vertex 0.1 away on both axes, at (6.1, 4.9), and the inner one at (5.9, 5.1).
TEST_F(LineRendererTest, BendsKeepTheirWidthAndLocalPointsFollowTheObject) {
  auto& line = Make();
  line.SetPositions({{0, 0}, {1, 0}, {1, 1}});
  line.startWidth = line.endWidth = 0.2f;
  line.useWorldSpace = false;
  line.transform().SetLocalPosition({5, 5});
  std::vector<engine::DrawVertex> v;
  std::vector<std::uint16_t> idx;
  line.BuildMesh(v, idx);
  ASSERT_EQ(v.size(), 6u);
  // The corner's outer vertex sits on the miter: both edges stay 0.1 from the centre line.
  EXPECT_NEAR(v[3].position.x, 6.1f, 1e-4f);
  EXPECT_NEAR(v[3].position.y, 4.9f, 1e-4f);
  EXPECT_NEAR(v[2].position.x, 5.9f, 1e-4f);
  EXPECT_NEAR(v[2].position.y, 5.1f, 1e-4f);
}

// The renderer does not wrap textures: a repeated texture comes as one quad per tile, each
// carrying only its share of the texture, cut where the line bends.
TEST_F(LineRendererTest, RepeatedTextureIsOneQuadPerTileCutAtBends) {
  auto& line = Make();
  line.SetPositions({{0, 0}, {1, 0}, {1, 0.5f}});
  line.tileLength = 0.4f;
  std::vector<engine::DrawVertex> v;
  std::vector<std::uint16_t> idx;
  line.BuildMesh(v, idx);
  // The path is 1.5 long. The third tile runs from 0.8 to 1.2 and is cut at the bend at 1.0, so
  // its two quads share the texture at u 0.5. The last tile has 0.3 of its 0.4 left and ends at u
  // 0.75.
  struct {
    float x0, y0, x1, y1, u0, u1;
  } tiles[] = {{0, 0, 0.4f, 0, 0, 1},
               {0.4f, 0, 0.8f, 0, 0, 1},
               {0.8f, 0, 1, 0, 0, 0.5f},
               {1, 0, 1, 0.2f, 0.5f, 1},
               {1, 0.2f, 1, 0.5f, 0, 0.75f}};
  ASSERT_EQ(v.size(), 4 * std::size(tiles));
  ASSERT_EQ(idx.size(), 6 * std::size(tiles));
  for (size_t k = 0; k < std::size(tiles); ++k) {
    const auto& t = tiles[k];
    const engine::DrawVertex* q = &v[4 * k];
    // The middle of each end pair lies on the centre line, so the check does not depend on the
    // line's width.
    Vec2 start = (q[0].position + q[1].position) * 0.5f,
         end = (q[2].position + q[3].position) * 0.5f;
    EXPECT_NEAR(start.x, t.x0, 1e-5f) << k;
    EXPECT_NEAR(start.y, t.y0, 1e-5f) << k;
    EXPECT_NEAR(end.x, t.x1, 1e-5f) << k;
    EXPECT_NEAR(end.y, t.y1, 1e-5f) << k;
    EXPECT_NEAR(q[0].uv.x, t.u0, 1e-5f) << k;
    EXPECT_NEAR(q[2].uv.x, t.u1, 1e-5f) << k;
  }
}

// The square's side is the line's width, 0.2, not the tile length. Tiles of 0.5 along a path of 2
// have their middles at 0.25, 0.75, 1.25 and 1.75, the last two past the bend.
TEST_F(LineRendererTest, UprightTilesAreSquaresAtTheTileMiddlesWhateverTheBend) {
  auto& line = Make();
  line.SetPositions({{0, 0}, {1, 0}, {1, 1}});
  line.tileLength = 0.5f;
  line.uprightTiles = true;
  line.startWidth = line.endWidth = 0.2f;
  std::vector<engine::DrawVertex> v;
  std::vector<std::uint16_t> idx;
  line.BuildMesh(v, idx);
  Vec2 middles[] = {{0.25f, 0}, {0.75f, 0}, {1, 0.25f}, {1, 0.75f}};
  ASSERT_EQ(v.size(), 4 * std::size(middles));
  for (size_t k = 0; k < std::size(middles); ++k) {
    const engine::DrawVertex* q = &v[4 * k];
    EXPECT_NEAR(q[0].position.x, middles[k].x - 0.1f, 1e-5f) << k;  // lower left
    EXPECT_NEAR(q[0].position.y, middles[k].y - 0.1f, 1e-5f) << k;
    EXPECT_NEAR(q[2].position.x, middles[k].x + 0.1f, 1e-5f) << k;  // upper right
    EXPECT_NEAR(q[2].position.y, middles[k].y + 0.1f, 1e-5f) << k;
  }
}

TEST_F(LineRendererTest, TooFewPointsDrawNothing) {
  auto& line = Make();
  engine::DrawList list;
  // The third list has two points but no length, so there is no direction to widen the line
  // across.
  for (auto pts :
       {std::vector<Vec2>{}, std::vector<Vec2>{{1, 1}}, std::vector<Vec2>{{1, 1}, {1, 1}}}) {
    line.SetPositions(pts);
    line.Draw(list);
  }
  EXPECT_TRUE(list.commands().empty());
  line.SetPositions({{0, 0}, {1, 0}});
  line.SetSortingOrder(42);
  line.Draw(list);
  ASSERT_EQ(list.commands().size(), 1u);
  EXPECT_EQ(list.commands()[0].sortingOrder, 42);
}

}  // namespace
