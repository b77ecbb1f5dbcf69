/*
 * Checks the floor, the bottom bar and the prop buttons, mostly on the small screen the fixture
 * builds in code. The floor tests start the bounce booster and then either call the collision
 * handler by hand, which makes the hit count exact, or send a pooled ball down through the
 * physics. The button tests set the saved stock and compare the widgets with the item table, and
 * the last test feeds broken layouts to the loader. Removal of objects and the start of components
 * are checked after a tick.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/collider2d.h"
#include "engine/physics/collision2d.h"
#include "engine/res/prefab.h"
#include "engine/res/resource_loader.h"
#include "engine/ui/button.h"
#include "game/data/template_manager.h"
#include "game/level/bottom_group.h"
#include "game/level/bottom_land.h"
#include "game/level/btn_bottom.h"
#include "launcher_fixture.h"

namespace level_test {
namespace {

using FloorTest = LevelTest;

// Counts safety lines among the scene's root objects by name. A line already marked for
// destruction is left out, so the result covers the lines that will still stand after the frame.
int SafeLines(engine::Scene& scene) {
  int n = 0;
  for (std::size_t i = 0; i < scene.rootCount(); ++i) {
    n += scene.root(i)->name() == "efx_game_safeline" && !scene.root(i)->isBeingDestroyed();
  }
  return n;
}

TEST_F(FloorTest, TheBounceBoosterHoldsForFiftyHitsThenTheFloorCatchesBallsAgain) {
  BuildScreen();
  ASSERT_FALSE(floor->isSolid());
  floor->StartBoosterBounce();
  EXPECT_TRUE(floor->isSolid());
  EXPECT_EQ(TextOf("TextShell"), "50");
  EXPECT_TRUE(scene().Find("ImgShell")->activeSelf());
  ASSERT_NE(floor->safeLine(), nullptr);
  engine::Collision2D hit;
  // Hits are handed in directly with an empty collision, so no ball is needed. After hit i the
  // text reads 50 - i: the 49th leaves "1" and a floor that is still solid.
  for (int i = 1; i <= 49; ++i) {
    floor->OnCollisionEnter2D(hit);
    ASSERT_EQ(TextOf("TextShell"), std::to_string(50 - i));
  }
  EXPECT_TRUE(floor->isSolid());
  floor->OnCollisionEnter2D(hit);  // the 50th
  EXPECT_FALSE(floor->isSolid());
  EXPECT_EQ(floor->BounceNum, 0);
  EXPECT_FALSE(scene().Find("ImgShell")->activeSelf());
  engine->Tick();
  EXPECT_EQ(SafeLines(scene()), 0);
}

TEST_F(FloorTest, ASolidFloorSendsBallsBackUpAndATriggerFloorCatchesThem) {
  BuildScreen();
  floor->StartBoosterBounce();
  int landings = 0;
  engine::EventBus::Of().Register<game::BallArrivedEvent>(
      this, [&](game::BallArrivedEvent&) { ++landings; });
  // The floor's top edge is at canvas y -800, about -800 / 192 = -4.17 in world units, so the ball
  // starts some 0.67 above it. It flies straight down, which makes an upward velocity proof of a
  // bounce.
  game::Ball& ball = FlyingBall({0.5f, -3.5f}, {0, -10});
  ASSERT_TRUE(TickUntil([&] { return ball.velocity().y > 0; }, 60));
  EXPECT_EQ(floor->BounceNum, 49);
  EXPECT_EQ(landings, 0);
  floor->EndBoosterBounce();
  EXPECT_EQ(floor->BounceNum, 49);  // kept for the record
  ASSERT_TRUE(TickUntil([&] { return landings > 0; }, 600));
  // The handler holds a reference to the local counter, so it must leave the bus before the test
  // returns.
  engine::EventBus::Of().UnregisterAll(this);
  EXPECT_FALSE(ball.ballMoving);
}

TEST_F(FloorTest, RestartingTheBoosterRestartsTheCountWithOneSafetyLine) {
  BuildScreen();
  floor->StartBoosterBounce();
  engine::Collision2D hit;
  for (int i = 0; i < 10; ++i) floor->OnCollisionEnter2D(hit);
  engine::GameObject* first = floor->safeLine();
  floor->StartBoosterBounce();
  EXPECT_EQ(floor->BounceNum, 50);
  EXPECT_EQ(TextOf("TextShell"), "50");
  // A restart makes a new line instead of keeping the old one. The old pointer is only compared,
  // before the tick in which its object may go away.
  EXPECT_NE(floor->safeLine(), first);
  engine->Tick();
  EXPECT_EQ(SafeLines(scene()), 1);
  // Gone with the floor, the booster ends and takes its line along.
  scene().Destroy(floor->gameObject());
  engine->Tick();
  EXPECT_EQ(SafeLines(scene()), 0);
}

TEST_F(FloorTest, TheBarShowsPropsWhileWaitingAndTheRecallDuringAVolley) {
  BuildScreen();
  engine::GameObject& bar = Node(*screen, "BottomGroup", {0, -860}, {1080, 120});
  engine::GameObject& props = Node(bar, "ButtonGroup", {0, 0}, {1080, 120});
  engine::GameObject& recall = Node(bar, "ShootGroup", {0, 0}, {200, 120});
  auto& group = bar.AddComponent<game::BottomGroup>();
  // No frame runs between the calls and the checks, so the switch has to take effect at once.
  group.UIStatusShoot();
  EXPECT_FALSE(props.activeSelf());
  EXPECT_TRUE(recall.activeSelf());
  group.UIStatusWait();
  EXPECT_TRUE(props.activeSelf());
  EXPECT_FALSE(recall.activeSelf());
}

// A prop button shows "xN" for a stock of N and the item's diamond price with the icon for
// an empty stock.
TEST_F(FloorTest, PropButtonsShowTheStockOrThePrice) {
  struct Case {
    game::Prop prop;
    int stock;
  };
  // Stock 0 takes the price branch, 1 is the smallest stock that shows a count, and 3 is an
  // ordinary one.
  const Case cases[] = {{game::Prop::ADDBALL, 0},
                        {game::Prop::ADDBALL, 1},
                        {game::Prop::REMOVE, 3},
                        {game::Prop::QUAKE, 0}};
  BuildScreen();
  const auto& items = game::TemplateManager::Instance().GetItemTemplate();
  for (const Case& c : cases) {
    engine::GameObject& btn = Node(*screen, "Btn", {0, 0}, {160, 160});
    engine::GameObject& coin = Node(btn, "ImgCoin", {0, 0}, {40, 40});
    auto& text = Node(btn, "TxtAim", {0, 0}, {100, 40}).AddComponent<engine::Text>();
    btn.AddComponent<engine::Button>();
    auto& view = btn.AddComponent<game::BtnBottom>();
    view.id = c.prop;
    // AddProp takes a change, not a total, so the difference sets the exact stock: with 2 saved,
    // the case with stock 0 adds -2.
    game::SaveManager::AddProp(c.prop, c.stock - game::SaveManager::GetProp(c.prop));
    engine->Tick();  // starts: table row, then the view
    const game::ItemTemplate* row = items.Find(static_cast<int>(c.prop));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(view.item, row);
    if (c.stock >= 1) {
      EXPECT_EQ(text.text(), "x" + std::to_string(c.stock));
      EXPECT_FALSE(coin.activeSelf());
    } else {
      EXPECT_EQ(text.text(), std::to_string(row->diamondPrice));
      EXPECT_TRUE(coin.activeSelf());
    }
    view.DisableButton();
    EXPECT_FALSE(btn.GetComponent<engine::Button>()->interactable());
    view.AbleButton();
    EXPECT_TRUE(btn.GetComponent<engine::Button>()->interactable());
    scene().Destroy(btn);
    engine->Tick();
  }
}

}  // namespace
}  // namespace level_test

namespace level_test {
namespace {

// A prop button whose layout names no prop, or a prop the bar has no button for, is refused
// with the file and the place in it.
TEST_F(FloorTest, APropButtonLayoutWithABadIdNamesTheFileAndTheField) {
  const char* layouts[] = {
      R"({"name": "bar", "children": [{"name": "BtnAddBall", "components": [{"type": "BtnBottom", "id": 7}]}]})",
      R"({"name": "bar", "children": [{"name": "BtnAddBall", "components": [{"type": "BtnBottom"}]}]})",
  };
  for (const char* text : layouts) {
    std::string error;
    // Both layouts are valid prefabs, one with id 7 and one with no id at all. Parsing therefore
    // succeeds, and the refusal comes from Instantiate, which returns null and fills in the error.
    auto prefab = engine::Prefab::Parse(text, "bar", "layouts/bar.json", error);
    ASSERT_TRUE(prefab) << error;
    EXPECT_EQ(engine::ResourceLoader::Of().Instantiate(*prefab, nullptr, &error), nullptr);
    EXPECT_NE(error.find("layouts/bar.json"), std::string::npos) << error;
    EXPECT_NE(error.find("children[0]"), std::string::npos) << error;
    EXPECT_NE(error.find("id:"), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace level_test
