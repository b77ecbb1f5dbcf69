#include "engine/fx/line_renderer.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "support/engine_test.h"

namespace {

using engine::Vec2;

class LineRendererTest : public testing_support::EngineTest {
 protected:
  engine::LineRenderer& Make() { return engine->scene().CreateObject("line").AddComponent<engine::LineRenderer>(); }
};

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
  struct { size_t i; Vec2 pos; float u; } expect[] = {
      {0, {0, 0.2f}, 0}, {1, {0, -0.2f}, 0}, {2, {2, 0.15f}, 0.5f}, {3, {2, -0.15f}, 0.5f}, {4, {4, 0.1f}, 1}, {5, {4, -0.1f}, 1}};
  for (const auto& e : expect) {
    EXPECT_NEAR(v[e.i].position.x, e.pos.x, 1e-5f) << e.i;
    EXPECT_NEAR(v[e.i].position.y, e.pos.y, 1e-5f) << e.i;
    EXPECT_NEAR(v[e.i].uv.x, e.u, 1e-5f) << e.i;
  }
  EXPECT_NEAR(v[2].color.r, 0.5f, 1e-5f);
  EXPECT_NEAR(v[5].color.a, 0, 1e-5f);
}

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

TEST_F(LineRendererTest, TooFewPointsDrawNothing) {
  auto& line = Make();
  engine::DrawList list;
  for (auto pts : {std::vector<Vec2>{}, std::vector<Vec2>{{1, 1}}, std::vector<Vec2>{{1, 1}, {1, 1}}}) {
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
