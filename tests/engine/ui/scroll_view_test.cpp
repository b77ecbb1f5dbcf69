#include <gtest/gtest.h>

#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/scroll_view.h"
#include "ui_test.h"

namespace {

class ScrollViewTest : public ui_test::UiTest {
 protected:
  // A 400 × 400 view at the centre (pixels x 34..74, y 76..116) over a red 400 × 1200 content
  // whose top starts at the view's top.
  void SetUp() override {
    UiTest::SetUp();
    engine::GameObject& view = MakeBox(MakeCanvas(), "View", 0, 0, 400, 400);
    view.AddComponent<engine::RectMask>();
    scroll = &view.AddComponent<engine::ScrollView>();
    content = &engine->scene().CreateObject("Content", &view);
    content->transform().SetAnchors({0, 1}, {1, 1});
    content->transform().SetPivot({0.5f, 1});
    content->transform().SetSizeDelta({0, 1200});
    content->AddComponent<engine::Image>().SetColor({1, 0, 0, 1});
    scroll->SetContent(content);
  }
  engine::ScrollView* scroll = nullptr;
  engine::GameObject* content = nullptr;
};

TEST_F(ScrollViewTest, ContentIsClippedToTheView) {
  Render();
  EXPECT_EQ(Count(34, 76, 74, 116, ui_test::IsRed), 1600);
  EXPECT_EQ(Count(0, 0, width, height, ui_test::IsRed), 1600);
}

TEST_F(ScrollViewTest, DraggingMovesTheContentWithinItsEnds) {
  auto& events = engine->Get<engine::EventSystem>();
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-4f);
  // Drag up by 20 pixels = 200 canvas units: a quarter of the 800 units of travel.
  events.PointerDown({54, 100});
  events.PointerMove({54, 90});
  events.PointerMove({54, 80});
  events.PointerUp({54, 80});
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.75f, 0.01f);
  EXPECT_NEAR(content->transform().anchoredPosition().y, 200, 0.5f);
  // Far past the end it stops at the bottom; back past the top at the top.
  events.PointerDown({54, 110});
  events.PointerMove({54, 10});
  events.PointerUp({54, 10});
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-4f);
  scroll->SetVerticalNormalizedPosition(1);
  EXPECT_NEAR(content->transform().anchoredPosition().y, 0, 0.01f);
  // A press outside the view moves nothing.
  events.PointerDown({5, 5});
  events.PointerMove({5, 60});
  events.PointerUp({5, 60});
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-4f);
}

TEST_F(ScrollViewTest, ContentOutsideTheViewCannotBeHit) {
  auto& events = engine->Get<engine::EventSystem>();
  EXPECT_NE(events.Raycast({54, 100}), nullptr);
  EXPECT_EQ(events.Raycast({54, 130}), nullptr);  // content below the view, clipped
}

}  // namespace
