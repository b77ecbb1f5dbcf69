/*
 * Checks the layout arithmetic of rect transforms: how anchors, pivot and size delta give a size
 * and local position, and how those pass through parents into world space. The last test applies a
 * chain of changes to one small hierarchy and reads the leaf after each, so a world value kept
 * from an earlier read would show up as a wrong number. Expected values are worked out by hand and
 * compared with a small tolerance.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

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
    // Expected results; the fields above are the inputs.
    engine::Vec2 size, local;
  };
  // Size is the parent's size times the anchor span, plus the size delta. The canvas spans -540 to
  // 540 and -960 to 960 about its pivot, so for the top strip the width is 1080 * 1 + 0, the
  // height 1920 * 0 + 200, and the local y 960 - 10 = 950.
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
    // One transform serves all the cases, so all four inputs are set each time and nothing carries
    // over.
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
  // The child's (1, 0) is scaled to (2, 0), turned by 90 degrees to (0, 2), then moved by the
  // parent's (10, 0).
  ExpectNear(c.transform().position(), {10, 2});
  c.transform().SetPosition({0, 0});
  ExpectNear(c.transform().position(), {0, 0});
  // The same steps undone: (0, 0) less (10, 0) is (-10, 0), turned back it is (0, 10), and halved
  // (0, 5).
  ExpectNear(c.transform().localPosition(), {0, 5});
  EXPECT_NEAR(c.transform().rotation(), 90, 1e-4);
  ExpectNear(c.transform().lossyScale(), {2, 2});
}

// World values are kept between queries: every change that moves a grandchild, read before
// and after, shows in what it reports.
TEST_F(RectTransformTest, KeptWorldValuesFollowEveryChangeAboveThem) {
  auto& scene = engine->scene();
  auto& root = scene.CreateObject("root");
  root.transform().SetSizeDelta({200, 100});
  auto& mid = scene.CreateObject("mid", &root);
  // Stretched with no size delta, so mid takes on the size of root and passes its growth down to
  // the leaf.
  mid.transform().SetAnchors({0, 0}, {1, 1});
  mid.transform().SetSizeDelta({0, 0});
  auto& leaf = scene.CreateObject("leaf", &mid);
  // Pinned to the top right corner of mid: half of 200 by 100 gives the first expected position,
  // (100, 50).
  leaf.transform().SetAnchors({1, 1}, {1, 1});
  auto& other = scene.CreateObject("other");
  other.transform().SetPosition({1000, 0});
  struct Case {
    const char* change;
    std::function<void()> apply;
    engine::Vec2 position;
    engine::Vec2 midSize;
    float rotation;
  };
  // A move keeps the rotations and sizes below it; the cases after "root turns" check that
  // it keeps them right.
  const std::vector<Case> cases = {
      {"as built", [] {}, {100, 50}, {200, 100}, 0},
      {"root moves",
       [&] {
         root.transform().SetPosition({10, 0});
       },
       {110, 50},
       {200, 100},
       0},
      {"root grows",
       [&] {
         root.transform().SetSizeDelta({400, 100});
       },
       {210, 50},
       {400, 100},
       0},
      {"root scales",
       [&] {
         root.transform().SetLocalScale({2, 2});
       },
       {410, 100},
       {400, 100},
       0},
      {"root turns", [&] { root.transform().SetLocalRotation(90); }, {-90, 400}, {400, 100}, 90},
      {"root moves, turned",
       [&] {
         root.transform().SetAnchoredPosition({20, 0});
       },
       {-80, 400},
       {400, 100},
       90},
      {"mid turns under the moved root",
       [&] { mid.transform().SetLocalRotation(-90); },
       {420, 100},
       {400, 100},
       0},
      {"root moves back",
       [&] {
         root.transform().SetPosition({10, 0});
       },
       {410, 100},
       {400, 100},
       0},
      {"leaf moves to another parent", [&] { leaf.SetParent(&other); }, {1050, 50}, {400, 100}, 0},
      {"the new parent moves",
       [&] {
         other.transform().SetPosition({0, 7});
       },
       {50, 57},
       {400, 100},
       0},
      // Where the anchors put the leaf in its parent's rect is kept with the sizes.
      {"the new parent's pivot moves",
       [&] {
         // The parent is 100 by 100. With its pivot at the lower left, its top right corner lies
         // the full 100 from its position (0, 7) instead of 50.
         other.transform().SetPivot({0, 0});
       },
       {100, 107},
       {400, 100},
       0},
      {"the new parent grows",
       [&] {
         other.transform().SetSizeDelta({200, 100});
       },
       {200, 107},
       {400, 100},
       0},
      {"the leaf's anchors move",
       [&] {
         leaf.transform().SetAnchors({0, 0}, {0, 0});
       },
       {0, 7},
       {400, 100},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    const std::uint64_t before = leaf.transform().worldVersion();
    c.apply();
    ExpectNear(leaf.transform().position(), c.position);
    ExpectNear(mid.transform().size(), c.midSize);
    EXPECT_NEAR(leaf.transform().rotation(), c.rotation, 1e-4f);
    // The first case changes nothing, so only later ones must give a new version. The test asks
    // for a different number, not a larger one.
    if (std::string(c.change) != "as built") {
      EXPECT_NE(leaf.transform().worldVersion(), before);
    }
  }
}

}  // namespace
