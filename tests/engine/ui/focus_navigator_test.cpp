#include "engine/ui/focus_navigator.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/input/input.h"
#include "engine/input/keyboard.h"
#include "engine/ui/button.h"
#include "engine/ui/focus_ring.h"
#include "engine/ui/image.h"
#include "engine/ui/panel_manager.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/scroll_view.h"
#include "ui_test.h"

namespace {

using engine::Button;
using engine::FocusNavigator;
using engine::Key;
using engine::PanelBase;
using engine::PanelManager;

std::vector<std::string>* gClicks = nullptr;

// Adds a button at canvas (x, y) from the centre, w × h, that notes its clicks.
Button& AddButton(engine::GameObject& parent, const char* name, float x, float y, float w = 200,
                  float h = 150) {
  engine::GameObject& g = parent.scene().CreateObject(name, &parent);
  g.transform().SetAnchoredPosition({x, y});
  g.transform().SetSizeDelta({w, h});
  g.AddComponent<engine::Image>();
  Button& b = g.AddComponent<Button>();
  b.AddListener([name] {
    if (gClicks) gClicks->push_back(name);
  });
  return b;
}

// A menu: Top; a row Left, Mid (a little higher, still the same row), Right; Low; a hidden
// button named first for the focus, and one off the screen.
class PanelMenu : public PanelBase {
 public:
  static constexpr std::string_view kPanelName = "PanelMenu";

 protected:
  void OnInit() override {
    engine::GameObject& body = gameObject();
    AddButton(body, "Top", 0, 600, 600);
    AddButton(body, "Left", -300, 0);
    AddButton(body, "Mid", 0, 30);
    AddButton(body, "Right", 300, 0);
    AddButton(body, "Low", 0, -600, 600);
    AddButton(body, "Hidden", 0, -300).gameObject().SetActive(false);
    AddButton(body, "Away", 2000, 0);
    SetFirstFocus({"Hidden", "Mid"});
  }
};

// A question: No and Yes side by side; its focus starts in reading order.
class PanelAsk : public PanelBase {
 public:
  static constexpr std::string_view kPanelName = "PanelAsk";

 protected:
  void OnInit() override {
    AddButton(gameObject(), "No", -200, 0);
    AddButton(gameObject(), "Yes", 200, 0);
  }
};

// A screen that plays with Enter and the arrows itself, with a pause button.
class PanelPlay : public PanelBase {
 public:
  static constexpr std::string_view kPanelName = "PanelPlay";
  PanelPlay() { SetHasOwnKeys(true); }

 protected:
  void OnInit() override { AddButton(gameObject(), "Pause", -400, 800, 120, 120); }
};

// A list of six buttons in a 400 × 400 scroll view that shows two at a time.
class PanelList : public PanelBase {
 public:
  static constexpr std::string_view kPanelName = "PanelList";
  engine::GameObject* view = nullptr;

 protected:
  void OnInit() override {
    view = &gameObject().scene().CreateObject("View", &gameObject());
    view->transform().SetSizeDelta({400, 400});
    view->AddComponent<engine::RectMask>();
    auto& scroll = view->AddComponent<engine::ScrollView>();
    engine::GameObject& items = gameObject().scene().CreateObject("Items", view);
    items.transform().SetAnchors({0, 1}, {1, 1});
    items.transform().SetPivot({0.5f, 1});
    items.transform().SetSizeDelta({0, 1200});
    scroll.SetContent(&items);
    const char* names[] = {"Item0", "Item1", "Item2", "Item3", "Item4", "Item5"};
    for (int i = 0; i < 6; ++i) AddButton(items, names[i], 0, 500 - 200.0f * i, 300, 150);
  }
};

class FocusNavigatorTest : public ui_test::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    gClicks = &clicks;
  }
  void TearDown() override {
    gClicks = nullptr;
    UiTest::TearDown();
  }

  void Press(Key key, bool shift = false) {
    engine->Get<engine::Keyboard>().InjectKeyDown(key, shift);
    engine->Tick();
  }
  FocusNavigator& nav() { return engine->Get<FocusNavigator>(); }
  std::string Focused() {
    Button* b = nav().focused();
    return b ? b->gameObject().name() : "none";
  }
  bool RingShown() {
    engine::GameObject* ring = nav().ringObject();
    return ring && ring->activeInHierarchy();
  }

  std::vector<std::string> clicks;
};

TEST_F(FocusNavigatorTest, TabWalksTheShownButtonsInReadingOrderAndTheDpadGoesTheNearestWay) {
  PanelManager::Of().Open<PanelMenu>();
  engine->Tick();
  struct Case {
    Key key;
    bool shift;
    const char* focused;
  };
  const Case cases[] = {
      {Key::Tab, false, "Mid"},  // the first focus: Hidden is not shown, so Mid
      {Key::Tab, false, "Right"},
      {Key::Tab, false, "Low"},
      {Key::Tab, false, "Top"},  // round the end; Away (off the screen) is never reached
      {Key::Tab, true, "Low"},
      {Key::Tab, true, "Right"},
      {Key::PadUp, false, "Top"},
      {Key::PadDown, false, "Mid"},  // straight below before the sides
      {Key::PadLeft, false, "Left"},
      {Key::PadLeft, false, "Left"},  // nothing further left
      {Key::PadDown, false, "Low"},
      {Key::Up, false, "Mid"},  // arrows too, on this panel
      {Key::Right, false, "Right"},
      {Key::Down, false, "Low"},
  };
  for (const Case& c : cases) {
    Press(c.key, c.shift);
    EXPECT_EQ(Focused(), c.focused) << "after key " << static_cast<int>(c.key);
  }
  EXPECT_TRUE(clicks.empty());
}

TEST_F(FocusNavigatorTest, EnterBringsTheFocusFirstThenPressesItOnceThroughTheTapPath) {
  PanelManager::Of().Open<PanelMenu>();
  engine->Tick();
  Press(Key::Enter);
  EXPECT_EQ(Focused(), "Mid");
  EXPECT_TRUE(clicks.empty()) << "the first Enter only shows where the focus is";
  EXPECT_EQ(engine->Get<engine::Keyboard>().Pressed(Key::Enter), nullptr) << "taken";
  Press(Key::Enter);
  EXPECT_EQ(clicks, std::vector<std::string>{"Mid"});
  EXPECT_EQ(engine->Get<engine::Keyboard>().Pressed(Key::Enter), nullptr);
  engine::RectTransform& mid = nav().focused()->transform();
  EXPECT_LT(mid.localScale().x, 0.97f) << "the press shows as a tap's would";
  engine->TickSeconds(Button::kPressSeconds + 0.05);
  EXPECT_FLOAT_EQ(mid.localScale().x, 1);
  // Nothing is pressed while the input blocker is on, as no tap would be.
  PanelManager::Of().SetBlock(true);
  Press(Key::Enter);
  EXPECT_EQ(clicks.size(), 1u);
  PanelManager::Of().SetBlock(false);
  // A button that stops being interactable gives the focus back to the first focus.
  Press(Key::Tab);
  ASSERT_EQ(Focused(), "Right");
  nav().focused()->SetInteractable(false);
  engine->Tick();
  EXPECT_EQ(Focused(), "Mid");
}

TEST_F(FocusNavigatorTest, APanelWithKeysOfItsOwnKeepsEnterAndTheArrowsUntilTabFocusesIt) {
  PanelManager::Of().Open<PanelPlay>();
  engine->Tick();
  auto& keys = engine->Get<engine::Keyboard>();
  Press(Key::Enter);
  EXPECT_NE(keys.Pressed(Key::Enter), nullptr) << "left for the screen, which fires";
  Press(Key::Left);
  EXPECT_EQ(Focused(), "none");
  EXPECT_FALSE(RingShown());
  Press(Key::Tab);
  EXPECT_EQ(Focused(), "Pause");
  Press(Key::Enter);
  EXPECT_EQ(clicks, std::vector<std::string>{"Pause"});
  EXPECT_EQ(keys.Pressed(Key::Enter), nullptr);
}

TEST_F(FocusNavigatorTest, TheFocusFollowsTheTopPanelAndComesBackToThePanelBelow) {
  auto& pm = PanelManager::Of();
  pm.Open<PanelMenu>();
  engine->Tick();
  Press(Key::Tab);
  Press(Key::Tab);
  ASSERT_EQ(Focused(), "Right");
  pm.Open<PanelAsk>();
  engine->Tick();
  EXPECT_EQ(Focused(), "No") << "a panel on top gets its first focus";
  pm.Close<PanelAsk>();
  engine->Tick();
  EXPECT_EQ(Focused(), "Right") << "the panel below gets its focus back";
  // Opened anew, the menu starts over.
  pm.Close<PanelMenu>();
  pm.Open<PanelMenu>();
  engine->Tick();
  EXPECT_EQ(Focused(), "Mid");
  // A screen with keys of its own gets no focus by itself, coming on top or back.
  pm.Open<PanelPlay>();
  engine->Tick();
  EXPECT_EQ(Focused(), "none");
  Press(Key::Tab);
  pm.Open<PanelAsk>();
  engine->Tick();
  EXPECT_EQ(Focused(), "No");
  pm.Close<PanelAsk>();
  engine->Tick();
  EXPECT_EQ(Focused(), "none") << "Enter fires again on the screen below";
}

TEST_F(FocusNavigatorTest, FocusingAButtonOutOfAScrollViewScrollsItIntoView) {
  PanelList* list = PanelManager::Of().Open<PanelList>();
  engine->TickSeconds(PanelBase::kShowSeconds + 0.1);
  const engine::Rect shown = list->view->GetComponent<engine::RectMask>()->WorldRect();
  auto inView = [&](Button& b) {
    engine::Vec2 c[4];
    b.transform().GetWorldCorners(c);
    return c[0].y >= shown.y - 1e-4f && c[1].y <= shown.y + shown.height + 1e-4f;
  };
  for (const char* name : {"Item0", "Item1", "Item2", "Item3", "Item4", "Item5", "Item0"}) {
    Press(Key::Tab);
    ASSERT_EQ(Focused(), name);
    EXPECT_TRUE(inView(*nav().focused())) << name << " scrolled into view";
  }
}

TEST_F(FocusNavigatorTest, ATouchPutsTheFocusAwayUntilTheNextKey) {
  auto& pm = PanelManager::Of();
  pm.Open<PanelMenu>();
  engine->Tick();
  Press(Key::Tab);
  ASSERT_TRUE(RingShown());
  engine->Get<engine::Input>().InjectTouchDown({1, 1});
  engine->Tick();
  EXPECT_EQ(Focused(), "none");
  EXPECT_FALSE(RingShown());
  EXPECT_FALSE(nav().keysInUse());
  engine->Get<engine::Input>().InjectTouchUp({1, 1});
  pm.Open<PanelAsk>();
  engine->Tick();
  EXPECT_EQ(Focused(), "none") << "no focus comes by itself while the pointer is in use";
}

TEST_F(FocusNavigatorTest, TheRingSitsAroundTheFocusedButtonAndDrawsNothingWithoutAFocus) {
  PanelManager::Of().Open<PanelMenu>();
  engine->TickSeconds(PanelBase::kShowSeconds + 0.1);
  Render();
  const std::vector<std::uint8_t> before = pixels;
  EXPECT_EQ(nav().ringObject(), nullptr) << "no ring before the keys are used";

  Press(Key::Tab);
  engine->TickSeconds(engine::FocusRing::kGrowSeconds + 0.05);
  engine::GameObject* ring = nav().ringObject();
  ASSERT_TRUE(ring && RingShown());
  engine::Vec2 button[4], around[4];
  nav().focused()->transform().GetWorldCorners(button);
  ring->transform().GetWorldCorners(around);
  const float gap = (around[2].x - button[2].x) / (button[2].x - button[0].x) * 200;
  EXPECT_NEAR(gap, engine::FocusRing::kGap, 0.5f) << "in canvas units";
  EXPECT_NEAR(button[0].y - around[0].y, button[0].x - around[0].x, 1e-4f);
  EXPECT_FALSE(ring->GetComponent<engine::Image>()->raycastTarget());

  // Put away, the ring leaves the picture exactly as it was.
  engine->Get<engine::Input>().InjectTouchDown({1, 1});
  engine->Tick();
  engine->Get<engine::Input>().InjectTouchUp({1, 1});
  Render();
  EXPECT_FALSE(RingShown());
  EXPECT_EQ(pixels, before);
}

}  // namespace
