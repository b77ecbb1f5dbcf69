/*
 * Checks how a canvas gets its size: a root canvas from the screen size and the match value, a
 * canvas under another from its own size delta, unscaled. The first test calls Fit directly for
 * each screen, the second lets one tick run before it looks.
 */
#include <gtest/gtest.h>

#include "engine/core/camera.h"
#include "engine/ui/canvas.h"
#include "support/engine_test.h"

namespace {

class CanvasTest : public testing_support::EngineTest {};

// The start-up fit: tall screens (height / width >= 2) match the width, others the height.
TEST_F(CanvasTest, RootCanvasFitsTheScreenByTheMatchRule) {
  struct Case {
    float w, h, match;
    float canvasW, canvasH;
  };
  // Match 0 keeps the canvas 1080 wide, match 1 keeps it 1920 high; the other side follows the
  // screen's shape. So 1440x2880 at 0 gives 1080 * 2880 / 1440 = 2160 high, and 1920x1080 at 1
  // gives 1920 * 1920 / 1080 = 3413.33 wide.
  const Case cases[] = {
      {1080, 1920, 1, 1080, 1920}, {540, 960, 1, 1080, 1920},   {1440, 2560, 1, 1080, 1920},
      {1440, 2880, 0, 1080, 2160}, {1080, 2160, 0, 1080, 2160}, {1920, 1080, 1, 3413.33f, 1920},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    // Set before Fit, which works from the screen size.
    engine->Get<engine::Camera>().SetScreenSize({c.w, c.h});
    engine::GameObject& root = engine->scene().CreateObject("Canvas");
    auto& canvas = root.AddComponent<engine::Canvas>();
    canvas.SetMatchWidthOrHeight(c.match);
    canvas.Fit();
    EXPECT_NEAR(root.transform().size().x, c.canvasW, 0.5f);
    EXPECT_NEAR(root.transform().size().y, c.canvasH, 0.5f);
    // The canvas spans the camera's whole view: 10 world units high.
    engine::Vec2 corners[4];
    root.transform().GetWorldCorners(corners);
    EXPECT_NEAR(corners[1].y - corners[0].y, 10, 1e-3f);
    engine->scene().Destroy(root);
    engine->Tick();
  }
}

TEST_F(CanvasTest, NestedCanvasKeepsItsParentsUnits) {
  engine::GameObject& root = engine->scene().CreateObject("Canvas");
  root.AddComponent<engine::Canvas>();
  engine::GameObject& inner = engine->scene().CreateObject("Inner", &root);
  auto& c = inner.AddComponent<engine::Canvas>();
  inner.transform().SetSizeDelta({100, 100});
  engine->Tick();
  EXPECT_FALSE(c.isRootCanvas());
  EXPECT_EQ(inner.transform().localScale(), (engine::Vec2{1, 1}));
  EXPECT_EQ(inner.transform().size(), (engine::Vec2{100, 100}));
}

}  // namespace
