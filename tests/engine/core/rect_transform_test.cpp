#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "support/engine_test.h"

namespace {

class RectTransformTest : public testing_support::EngineTest {};

void ExpectNear(engine::Vec2 a, engine::Vec2 b) {
  EXPECT_NEAR(a.x, b.x, 1e-3f);
  EXPECT_NEAR(a.y, b.y, 1e-3f);
}

TEST_F(RectTransformTest, AnchorsPivotAndSize) {
  auto& canvas = engine->scene().CreateObject("canvas");
  canvas.transform().SetSizeDelta({1080, 1920});
  auto& child = engine->scene().CreateObject("child", &canvas);
  auto& t = child.transform();

  struct Case {
    const char* name;
    engine::Vec2 anchorMin, anchorMax, pivot, pos, sizeDelta;
    engine::Vec2 size, local;
  };
  const Case cases[] = {
      {"centred",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {10, 20},
       {100, 50},
       {100, 50},
       {10, 20}},
      {"stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {1080, 1920}, {0, 0}},
      {"bottom-left anchor, pivot 0",
       {0, 0},
       {0, 0},
       {0, 0},
       {0, 0},
       {100, 100},
       {100, 100},
       {-540, -960}},
      {"top strip", {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {0, 200}, {1080, 200}, {0, 950}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    t.SetAnchors(c.anchorMin, c.anchorMax);
    t.SetPivot(c.pivot);
    t.SetAnchoredPosition(c.pos);
    t.SetSizeDelta(c.sizeDelta);
    ExpectNear(t.size(), c.size);
    ExpectNear(t.localPosition(), c.local);
  }
}

TEST_F(RectTransformTest, WorldPositionThroughScaledRotatedParents) {
  auto& p = engine->scene().CreateObject("p");
  p.transform().SetLocalPosition({10, 0});
  p.transform().SetLocalScale({2, 2});
  p.transform().SetLocalRotation(90);
  auto& c = engine->scene().CreateObject("c", &p);
  c.transform().SetLocalPosition({1, 0});
  ExpectNear(c.transform().position(), {10, 2});
  c.transform().SetPosition({0, 0});
  ExpectNear(c.transform().position(), {0, 0});
  ExpectNear(c.transform().localPosition(), {0, 5});
  EXPECT_NEAR(c.transform().rotation(), 90, 1e-4);
  ExpectNear(c.transform().lossyScale(), {2, 2});
}

}  // namespace
