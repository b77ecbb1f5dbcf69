/*
 * Runs panels through the panel manager in a test engine and checks stacking, open and close
 * events, close actions, the show animation, button touches, the input blocker, back presses and
 * layout faults. The small panels log their callbacks through a global pointer, and the fixture's
 * event handlers write to the same vector, so one comparison shows how callbacks and events
 * interleave. The fixture points the global at its own vector before a test body and clears it
 * afterwards. Touches, back presses and animation move on only with engine ticks, so tests inject,
 * tick and then check.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/events/event_bus.h"
#include "engine/input/input.h"
#include "engine/render/renderable.h"
#include "engine/res/component_registry.h"
#include "engine/res/resource_loader.h"
#include "engine/ui/button.h"
#include "engine/ui/event_records.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/panel_manager.h"
#include "engine/ui/ui_components.h"
#include "ui_test.h"

namespace {

using engine::PanelBase;
using engine::PanelData;
using engine::PanelManager;

// Points at the running fixture's steps from SetUp to TearDown and is null otherwise; the panels
// hold no reference to the fixture, so they log through this.
std::vector<std::string>* gSteps = nullptr;

// Drops the line while no fixture is attached, so a panel callback that comes during the base
// teardown writes nothing.
void Step(const std::string& s) {
  if (gSteps) gSteps->push_back(s);
}

struct PanelAData : PanelData {
  // The default tells a record the panel made for itself (7) from one a test passed in with
  // another value (42).
  int value = 7;
};

// Counts inits and opens apart, because a kept panel is initialised once but can be opened many
// times.
class PanelA : public PanelBase {
 public:
  static constexpr std::string_view kPanelName = "PanelA";
  int opens = 0, inits = 0;
  int lastValue = 0;

 protected:
  void OnInit() override {
    ++inits;
    Step("init A");
    // Made in OnInit, which a reopen does not run again, so the button and the listeners tests add
    // to it outlive a close.
    engine::GameObject& btn = gameObject().scene().CreateObject("BtnOk", &gameObject());
    btn.AddComponent<engine::Image>();
    btn.AddComponent<engine::Button>();
  }
  void OnOpen(const std::shared_ptr<PanelData>&) override {
    ++opens;
    // Read through DataAs and not from the argument, since the caller may have passed no record or
    // one of another type.
    lastValue = DataAs<PanelAData>().value;
    Step("open A");
  }
  void OnClose() override { Step("close A"); }
};

// Has no OnInit override, so the step log holds no init line for it.
class PanelB : public PanelBase {
 public:
  static constexpr std::string_view kPanelName = "PanelB";
  PanelB() { SetShowAnimation(true); }
  bool shown = false;

 protected:
  void OnOpen(const std::shared_ptr<PanelData>&) override { Step("open B"); }
  void OnShowCompleted() override { shown = true; }
  void OnClose() override { Step("close B"); }
};

// Logs its opening only: closing it adds no "close C" line.
class PanelC : public PanelBase {
 public:
  static constexpr std::string_view kPanelName = "PanelC";

 protected:
  void OnOpen(const std::shared_ptr<PanelData>&) override { Step("open C"); }
};

class PanelManagerTest : public ui_test::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    gSteps = &steps;
    auto& bus = engine::EventBus::Of();
    // The top panel's name is read while the event is being sent, which proves that the stack had
    // already changed by then.
    bus.Register<engine::GEventOnPanelOpen>(this, [this](engine::GEventOnPanelOpen& e) {
      steps.push_back("event open " + e.panelName + " top " + TopName());
    });
    bus.Register<engine::GEventOnPanelClose>(this, [this](engine::GEventOnPanelClose& e) {
      steps.push_back("event close " + e.panelName);
    });
  }
  void TearDown() override {
    // Cleared before the base teardown, so late panel callbacks no longer reach the vector.
    gSteps = nullptr;
    UiTest::TearDown();
  }
  std::string TopName() const {
    PanelBase* top = PanelManager::Of().Top();
    return top ? top->panelName() : "none";
  }
  std::vector<std::string> steps;
};

// The whole log is compared, which fixes the order within one opening (init, event, OnOpen) and
// shows that A has finished opening before B starts.
TEST_F(PanelManagerTest, OpensOnTopInOrderAndSendsOpenAfterTheTopChanged) {
  auto& pm = PanelManager::Of();
  PanelA* a = pm.Open<PanelA>();
  PanelB* b = pm.Open<PanelB>();
  ASSERT_TRUE(a && b);
  EXPECT_EQ(pm.Top(), b);
  EXPECT_GT(b->layer(), a->layer());
  EXPECT_EQ(steps, (std::vector<std::string>{"init A", "event open PanelA top PanelA", "open A",
                                             "event open PanelB top PanelB", "open B"}));
  pm.Close<PanelB>();
  EXPECT_EQ(pm.Top(), a);
  EXPECT_FALSE(pm.IsOpen<PanelB>());
  EXPECT_EQ(pm.Get<PanelB>(), b);  // kept for the next open
  pm.Close<PanelA>();
  EXPECT_EQ(pm.Top(), nullptr);
}

// A is reopened while it is still open beneath B: the same object comes back, opens goes from 1 to
// 2, inits stays at 1, and its layer rises above B's.
TEST_F(PanelManagerTest, ReopeningRunsTheOpenStepAgainAndBringsThePanelOnTop) {
  auto& pm = PanelManager::Of();
  PanelA* a = pm.Open<PanelA>(std::make_shared<PanelAData>());
  pm.Open<PanelB>();
  auto data = std::make_shared<PanelAData>();
  data->value = 42;
  EXPECT_EQ(pm.Open<PanelA>(data), a);
  EXPECT_EQ(a->opens, 2);
  EXPECT_EQ(a->inits, 1);
  EXPECT_EQ(a->lastValue, 42);
  EXPECT_EQ(pm.Top(), a);
  EXPECT_GT(a->layer(), pm.Get<PanelB>()->layer());
  // No record, or one of another type: the panel makes an empty one of its own.
  pm.Open<PanelA>(std::make_shared<PanelData>());
  // Back from 42 to 7: the record of the previous opening is not reused when one of the wrong type
  // comes in.
  EXPECT_EQ(a->lastValue, 7);
}

TEST_F(PanelManagerTest, OnClosedRunsAfterTheCloseAndChainsEndOnTheRightTop) {
  auto& pm = PanelManager::Of();
  pm.Open<PanelA>();
  // Closing B opens C, and closing C opens B again, this time without an action. The lambdas
  // capture by reference, which holds because they run inside the Close calls below, while this
  // test body is still active.
  pm.Open<PanelB>(nullptr, engine::PanelLevel::Common, [&] {
    // A bool goes through to_string as 0 or 1; the 0 expected below means that B already counts as
    // closed when its action runs.
    steps.push_back("closed B, B open: " + std::to_string(pm.IsOpen<PanelB>()));
    pm.Open<PanelC>(nullptr, engine::PanelLevel::Common, [&] {
      steps.push_back("closed C");
      pm.Open<PanelB>();
    });
  });
  steps.clear();
  pm.Close<PanelB>();
  // The close event of B comes last, after its action has opened C, so a listener to that event
  // already finds the next panel on top.
  EXPECT_EQ(steps, (std::vector<std::string>{"close B", "closed B, B open: 0",
                                             "event open PanelC top PanelC", "open C",
                                             "event close PanelB"}));
  EXPECT_EQ(TopName(), "PanelC");
  pm.Close<PanelC>();
  EXPECT_EQ(TopName(), "PanelB");
  // The action ran once and is gone: closing B again runs nothing more.
  steps.clear();
  pm.Close<PanelB>();
  EXPECT_EQ(steps, (std::vector<std::string>{"close B", "event close PanelB"}));
  // A was opened first and never closed, so it comes back to the top once B and C are gone.
  EXPECT_EQ(TopName(), "PanelA");
}

TEST_F(PanelManagerTest, ShowAnimationScalesUpOnRealTimeAndReportsItsEnd) {
  auto& pm = PanelManager::Of();
  PanelB* b = pm.Open<PanelB>();
  // Scaled time stands still from here, so the animation can end only if it follows real time. It
  // still runs after 0.2 s and is over by 0.3 s in total.
  engine->time().SetTimeScale(0);
  EXPECT_FLOAT_EQ(b->transform().localScale().x, PanelBase::kShowFromScale);
  engine->TickSeconds(0.2);
  EXPECT_FALSE(b->shown);
  engine->TickSeconds(0.1);
  EXPECT_TRUE(b->shown);
  EXPECT_FLOAT_EQ(b->transform().localScale().x, 1.0f);
}

TEST_F(PanelManagerTest, EachButtonPressSendsOneButtonClick) {
  auto& pm = PanelManager::Of();
  PanelA* a = pm.Open<PanelA>();
  int clicks = 0;
  engine::EventBus::Of().Register<engine::GEventButtonClick>(this,
                                                             [&](engine::GEventButtonClick& e) {
                                                               EXPECT_TRUE(e.panelName.empty());
                                                               ++clicks;
                                                             });
  auto* button = a->gameObject().Find("BtnOk")->GetComponent<engine::Button>();
  int own = 0;
  button->AddListener([&] { ++own; });
  button->Click();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(own, 1);
  // Re-opening sets nothing up twice.
  pm.Open<PanelA>();
  // If reopening hooked the button up again, this press would send two events and bring the count
  // to 3.
  button->Click();
  EXPECT_EQ(clicks, 2);
}

TEST_F(PanelManagerTest, ATapOnAPanelButtonClicksItAndTakesTheTouchFromTheGame) {
  auto& pm = PanelManager::Of();
  PanelA* a = pm.Open<PanelA>();
  // Outlasts a show animation, which is over by 0.3 s, so the panel has its final scale before the
  // touch.
  engine->TickSeconds(0.5);
  auto* button = a->gameObject().Find("BtnOk")->GetComponent<engine::Button>();
  int clicks = 0;
  button->AddListener([&] { ++clicks; });
  auto& input = engine->Get<engine::Input>();
  engine::Vec2 centre{kWidth / 2.0f, kHeight / 2.0f};
  input.InjectTouchDown(centre);
  // An injected touch is handled by the next tick, so down and up get one each: the button is held
  // after the first and clicked after the second.
  engine->Tick();
  EXPECT_FALSE(input.currentGesture().has_value());
  EXPECT_TRUE(button->isPressed());
  input.InjectTouchUp(centre);
  engine->Tick();
  EXPECT_EQ(clicks, 1);
}

TEST_F(PanelManagerTest, TheBlockerSwallowsTouchesWhileOn) {
  auto& pm = PanelManager::Of();
  PanelA* a = pm.Open<PanelA>();
  engine->TickSeconds(0.5);
  auto* button = a->gameObject().Find("BtnOk")->GetComponent<engine::Button>();
  int clicks = 0;
  button->AddListener([&] { ++clicks; });
  auto& input = engine->Get<engine::Input>();
  engine::Vec2 centre{kWidth / 2.0f, kHeight / 2.0f};
  // Creating the holder does not block yet; only SetBlock switches it.
  pm.CreatePointHolder();
  EXPECT_FALSE(pm.isBlocking());
  pm.SetBlock(true);
  EXPECT_TRUE(pm.isBlocking());
  // Even away from any panel the touch goes nowhere: no gesture, no click.
  pm.Close<PanelA>();
  input.InjectTouchDown({5, 5});
  engine->Tick();
  EXPECT_FALSE(input.currentGesture().has_value());
  input.InjectTouchUp({5, 5});
  engine->Tick();
  pm.Open<PanelA>();
  engine->TickSeconds(0.5);
  input.InjectTouchDown(centre);
  engine->Tick();
  input.InjectTouchUp(centre);
  engine->Tick();
  // The listener added before the close is still on the kept panel's button, so 0 is the blocker's
  // doing; the same tap gives 1 once the block is off.
  EXPECT_EQ(clicks, 0);
  pm.SetBlock(false);
  input.InjectTouchDown(centre);
  engine->Tick();
  input.InjectTouchUp(centre);
  engine->Tick();
  EXPECT_EQ(clicks, 1);
}

// A stand-in for an effect: a full-screen quad of one colour at its own sorting order.
class EffectStub : public engine::Renderable {
 public:
  // Compared with panel layers on one scale: a higher order than a panel's layer draws over that
  // panel, a lower one under it.
  int order = 0;
  engine::Color color;
  void Draw(engine::DrawList& list) override {
    // The order is state of the shared list, so it is put back for whatever draws next.
    int saved = list.sortingOrder();
    list.SetSortingOrder(order);
    engine::Vec2 c[4] = {{-9, -9}, {-9, 9}, {9, 9}, {9, -9}};
    list.AddQuad({}, c, {0, 0, 1, 1}, color);
    list.SetSortingOrder(saved);
  }
};

class PanelRed : public PanelBase {
 public:
  static constexpr std::string_view kPanelName = "PanelRed";
  // With no animation the body has its full size in each render, however little time has passed.
  PanelRed() { SetShowAnimation(false); }

 protected:
  void OnInit() override {
    engine::GameObject& body = gameObject().scene().CreateObject("Body", &gameObject());
    // 400 canvas units are 40 pixels, so the body covers the screen's centre but not pixel (2, 2),
    // which the test reads as outside.
    body.transform().SetSizeDelta({400, 400});
    body.AddComponent<engine::Image>().SetColor({1, 0, 0, 1});
  }
};
TEST_F(PanelManagerTest, EffectsAboveAndBelowAPanelLayerDrawOverAndUnderIt) {
  auto& pm = PanelManager::Of();
  PanelRed* panel = pm.Open<PanelRed>();
  engine::GameObject& fx = engine->scene().CreateObject("Effects");
  auto& over = engine->scene().CreateObject("Over", &fx).AddComponent<EffectStub>();
  over.order = panel->layer() + 10;
  over.color = {0, 1, 0, 1};
  Render();
  EXPECT_TRUE(ui_test::IsGreen(At(kWidth / 2, kHeight / 2)));
  over.order = panel->layer() - 10;
  Render();
  EXPECT_TRUE(ui_test::IsRed(At(kWidth / 2, kHeight / 2)));
  // Outside the panel's body the veil darkens the effect under the panel.
  ui_test::Rgba outside = At(2, 2);
  // Full green is 255, so 61 to 119 means the effect shows at roughly a quarter to a half of its
  // strength, neither bare nor hidden.
  EXPECT_LT(outside.g, 120);
  EXPECT_GT(outside.g, 60);
}

}  // namespace

namespace {

// A pop-up with a close button, hidden until `closable`.
class PanelPop : public PanelBase {
 public:
  static constexpr std::string_view kPanelName = "PanelPop";
  // Null until OnInit has run at the first opening.
  engine::GameObject* closeButton = nullptr;

 protected:
  void OnInit() override {
    // Built like PanelA's BtnOk but under another name; a back press presses this one and leaves
    // that one alone.
    closeButton = &gameObject().scene().CreateObject("BtnClose", &gameObject());
    closeButton->AddComponent<engine::Image>();
    closeButton->AddComponent<engine::Button>().AddListener([this] { Close(); });
  }
};

// Back goes to the top panel once a press: by default its shown close button is pressed; a
// panel without one (PanelA has only BtnOk), a hidden or disabled one, and the input blocker
// keep it.
TEST_F(PanelManagerTest, BackPressesTheTopPanelsCloseButton) {
  auto& input = engine->Get<engine::Input>();
  auto back = [&] {
    input.InjectBack();
    engine->Tick();
  };
  PanelManager& panels = PanelManager::Of();
  panels.Open<PanelA>();
  PanelPop* pop = panels.Open<PanelPop>();
  // Hidden, disabled and blocked are tried one at a time, each undone before the next, so a
  // failure points at a single cause.
  pop->closeButton->SetActive(false);
  back();
  EXPECT_TRUE(panels.IsOpen<PanelPop>()) << "hidden close button";
  pop->closeButton->SetActive(true);
  pop->closeButton->GetComponent<engine::Button>()->SetInteractable(false);
  back();
  EXPECT_TRUE(panels.IsOpen<PanelPop>()) << "disabled close button";
  pop->closeButton->GetComponent<engine::Button>()->SetInteractable(true);
  panels.SetBlock(true);
  back();
  EXPECT_TRUE(panels.IsOpen<PanelPop>()) << "blocked";
  panels.SetBlock(false);

  // Two presses wait in the same frame and a tick takes one: the first closes PanelPop, the second
  // reaches PanelA a tick later, and the third tick finds none left.
  input.InjectBack();
  input.InjectBack();
  engine->Tick();
  EXPECT_FALSE(panels.IsOpen<PanelPop>());
  EXPECT_TRUE(panels.IsOpen<PanelA>()) << "one press a frame";
  engine->Tick();
  EXPECT_TRUE(input.backPressed()) << "the second press, a frame later";
  EXPECT_TRUE(panels.IsOpen<PanelA>()) << "PanelA has no close button";
  engine->Tick();
  EXPECT_FALSE(input.backPressed());
}

// A screen whose layout is damaged, deleted or nested past any use is not opened on an empty
// object: the fault is told and sent, and the screen below stays on top.
TEST_F(PanelManagerTest, APanelWhoseLayoutCannotBeBuiltDoesNotOpen) {
  testing_support::TempDir assets;
  std::filesystem::create_directories(assets.path() / "layouts");
  auto& loader = engine::ResourceLoader::Of();
  loader.SetRoot(assets.path());
  // The layouts below name Text and Image; unless these types are registered, those cases would
  // stop at an unknown type before reaching the bad field.
  engine::RegisterUiComponents(engine->Get<engine::ComponentRegistry>());
  std::vector<engine::GEventPanelFault> faults;
  engine::EventBus::Of().Register<engine::GEventPanelFault>(
      this, [&](engine::GEventPanelFault& f) { faults.push_back(f); });
  auto& pm = PanelManager::Of();
  PanelA* a = pm.Open<PanelA>();  // no layout, and none required: opens on an empty object
  ASSERT_NE(a, nullptr);
  // The error is only a part of the message, as the full one holds the temporary folder's path.
  // 1e39 is a valid JSON number but lies beyond the largest float, about 3.4e38.
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {R"({"components": [{"type": "Nope"}]})",
       "panelb.json: components[0]: unknown component type 'Nope'"},
      {R"({"components": [{"type": "Text", "size": "big"}]})",
       "panelb.json: components[0]: size: expected a number"},
      {R"({"components": [{"type": "Image", "raycastTarget": "no"}]})",
       "panelb.json: components[0]: raycastTarget: expected true or false"},
      {R"({"rect": {"anchorMin": [1e39, 0]}})", "panelb.json: rect.anchorMin: a number out of"},
      {nullptr, "nested deeper than 64 levels"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    faults.clear();
    // A null text stands for 500 nested arrays, far past the 64 levels. The stream is a temporary,
    // so the file is written and closed before the loader looks at it.
    std::ofstream(assets.path() / "layouts" / "panelb.json")
        << (c.text ? std::string(c.text) : std::string(500, '[') + std::string(500, ']'));
    loader.SetRoot(assets.path());  // forgets the cached layout
    EXPECT_EQ(pm.Open<PanelB>(), nullptr);
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_EQ(faults[0].panelName, "PanelB");
    EXPECT_NE(faults[0].error.find(c.error), std::string::npos) << faults[0].error;
    EXPECT_TRUE(LogContains(faults[0].error));
    EXPECT_EQ(pm.Top(), a);
    // No half-built panel is kept, so the next case builds B from its own layout.
    EXPECT_EQ(pm.Get<PanelB>(), nullptr);
  }
  // Once layouts are required, a deleted one is a fault too.
  std::filesystem::remove(assets.path() / "layouts" / "panelb.json");
  // Without this the loader could still answer from the layout it cached in the last case.
  loader.SetRoot(assets.path());
  // Switched on only after PanelA has opened, since that panel has no layout file either.
  pm.SetLayoutsRequired(true);
  faults.clear();
  EXPECT_EQ(pm.Open<PanelB>(), nullptr);
  ASSERT_EQ(faults.size(), 1u);
  EXPECT_EQ(faults[0].error, (assets.path() / "layouts" / "panelb.json").string() +
                                 ": missing: the layout of PanelB");
  // The handler refers to the local faults, so it must be gone before the test returns.
  engine::EventBus::Of().Unregister<engine::GEventPanelFault>(this);
}

}  // namespace
