/*
 * Checks that a slider's value moves its fill and handle, and that code and pointer can both set
 * it. The fixture collects what the change callback receives, which shows the calls that notify.
 * Pointer events go straight to the event system in pixels, with no tick between them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "ui_test.h"

namespace {

// A blue 600 × 100 bar at the centre (pixels x 24..84, y 91..101) with a red fill and a
// handle.
class SliderTest : public ui_test::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    engine::GameObject& bar = MakeBox(MakeCanvas(), "Slider", 0, 0, 600, 100);
    bar.AddComponent<engine::Image>().SetColor({0, 0, 1, 1});  // the track takes the touches
    fill = &MakeBox(bar, "Fill", 0, 0, 0, 0);
    // Stretched over the bar with no extra size, so moving anchorMax.x alone sets the filled
    // share.
    fill->transform().SetAnchors({0, 0}, {1, 1});
    fill->AddComponent<engine::Image>().SetColor({1, 0, 0, 1});
    handle = &MakeBox(bar, "Handle", 0, 0, 40, 40);
    slider = &bar.AddComponent<engine::Slider>();
    slider->SetFillRect(fill);
    slider->SetHandleRect(handle);
    slider->SetOnValueChanged([this](float v) { changes.push_back(v); });
  }
  engine::Slider* slider = nullptr;
  engine::GameObject* fill = nullptr;
  engine::GameObject* handle = nullptr;
  std::vector<float> changes;
};

TEST_F(SliderTest, TheValueIsClampedAndTheFillAndHandleFollowIt) {
  struct Case {
    float set, value;
  };
  // Each clamped value differs from the one before, so each notifies once; 0.5 comes last for the
  // render below.
  for (Case c : {Case{0.25f, 0.25f}, Case{-1, 0}, Case{2, 1}, Case{0.5f, 0.5f}}) {
    SCOPED_TRACE(c.set);
    slider->SetValue(c.set);
    EXPECT_FLOAT_EQ(slider->value(), c.value);
    EXPECT_FLOAT_EQ(fill->transform().anchorMax().x, c.value);
    EXPECT_FLOAT_EQ(fill->transform().anchorMin().x, 0);
    EXPECT_FLOAT_EQ(handle->transform().anchorMin().x, c.value);
    EXPECT_FLOAT_EQ(handle->transform().anchorMax().x, c.value);
  }
  Render();
  EXPECT_NEAR(Count(0, 0, width, height, ui_test::IsRed), 30 * 10, 10) << "half the bar is filled";
  // Setting the same value again, or without notifying, calls nobody.
  slider->SetValue(0.5f);
  slider->SetValueWithoutNotify(0.75f);
  // The callback gets the clamped values, 0 and 1 for -1 and 2.
  EXPECT_EQ(changes, (std::vector<float>{0.25f, 0, 1, 0.5f}));
  EXPECT_FLOAT_EQ(fill->transform().anchorMax().x, 0.75f);
}

TEST_F(SliderTest, PressingAndDraggingSetTheValueUnlessNotInteractable) {
  auto& events = engine->Get<engine::EventSystem>();
  // The bar starts at pixel 24 and is 60 wide: (39 - 24) / 60 = 0.25, and 69 gives 0.75.
  events.PointerDown({39, 96});  // a quarter along the bar
  EXPECT_NEAR(slider->value(), 0.25f, 0.02f);
  events.PointerMove({69, 96});
  EXPECT_NEAR(slider->value(), 0.75f, 0.02f);
  events.PointerMove({107, 96});  // past the end
  EXPECT_FLOAT_EQ(slider->value(), 1);
  events.PointerUp({107, 96});

  slider->SetInteractable(false);
  events.PointerDown({39, 96});
  events.PointerMove({30, 96});
  events.PointerUp({30, 96});
  // Still 1 from the drag; a press that got through would have left about 0.1.
  EXPECT_FLOAT_EQ(slider->value(), 1);
}

}  // namespace
