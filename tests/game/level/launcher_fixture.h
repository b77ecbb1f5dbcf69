#pragma once

// A small level screen for the tests of the launcher, the ball, the aim line and the floor:
// a root canvas with walls, a floor, the launcher and its widgets, built in code the way the
// level screen's layout lays them out, and a stand-in for the level controller that runs the
// turn loop's ball steps (first landing sets the landing point, the others glide to it,
// finished balls go back to the pool).

#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/events/event_bus.h"
#include "engine/fx/fx_components.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/res/component_registry.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_components.h"
#include "game/data/save_manager.h"
#include "game/data/status_manager.h"
#include "game/data/template_manager.h"
#include "game/level/ball.h"
#include "game/level/ball_group.h"
#include "game/level/ball_pool.h"
#include "game/level/bottom_land.h"
#include "game/level/launcher_host.h"
#include "game/level/level_components.h"
#include "game/level/level_events.h"
#include "support/engine_test.h"

namespace level_test {

using engine::Vec2;

// Canvas units per world unit on the reference canvas (1920 units over 10 world units).
inline constexpr float kUnitsPerWorld = 192;

// Plays the level controller's part for balls: the pool, the back count and the landing.
class FakeController : public engine::Component, public game::LauncherHost {
 public:
  game::BallPool pool;
  int arrived = 0;
  bool firstLanded = false;
  float landingX = 0;
  int shotsSent = 0;
  int recycled = 0;
  game::BallGroup* launcher = nullptr;

  engine::ObjectPool<game::Ball>& GetBallPool() override { return pool; }
  void ResetArrivals() override { arrived = 0; }
  int AddArrival() override { return ++arrived; }

  void Awake() override {
    auto& bus = engine::EventBus::Of();
    bus.Register<game::ShootBallEvent>(this, [this](game::ShootBallEvent&) { ++shotsSent; });
    bus.Register<game::BallArrivedEvent>(this,
                                         [this](game::BallArrivedEvent& e) { Landed(*e.ball); });
    bus.Register<game::BallRecycleEvent>(this,
                                         [this](game::BallRecycleEvent& e) { Finished(*e.ball); });
  }
  void OnDestroy() override { engine::EventBus::Of().UnregisterAll(this); }

 private:
  void Landed(game::Ball& ball) {
    if (!firstLanded) {
      firstLanded = true;
      landingX = ball.transform().position().x;
      if (launcher) launcher->SetArrivedBallUIPostion(landingX);
      ball.Recycle();
      return;
    }
    ball.MoveToPostion(launcher ? launcher->ArrivedBallUIPostion : Vec2{});
  }
  void Finished(game::Ball& ball) {
    ++recycled;
    if (ball.gameObject().activeSelf()) pool.Give(ball);
    if (launcher) launcher->RemoveBall(ball);
  }
};

class LevelTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_FALSE(game::TemplateManager::Instance().LoadAllDatas().has_value());
    engine->Get<game::StatusManager>().InitData();
    auto& registry = engine::ComponentRegistry::Of();
    engine::RegisterUiComponents(registry);
    engine::RegisterFxComponents(registry);
    game::RegisterLevelComponents(registry);
  }

  engine::Scene& scene() { return engine->scene(); }

  // A child of `parent` at canvas position `pos` (from the parent's centre) and size.
  engine::GameObject& Node(engine::GameObject& parent, const std::string& name, Vec2 pos,
                           Vec2 size) {
    engine::GameObject& g = scene().CreateObject(name, &parent);
    g.transform().SetAnchoredPosition(pos);
    g.transform().SetSizeDelta(size);
    return g;
  }

  // The screen: walls round a field of 1080 × 1920 canvas units (5.625 × 10 world units),
  // the floor under the launch line at canvas y −800, and the launcher at y −760.
  void BuildScreen(bool withFloor = true) {
    screen = &scene().CreateObject("Screen");
    screen->AddComponent<engine::Canvas>();
    Wall("LeftLand", {-590, 0}, {100, 2200});
    Wall("RightLand", {590, 0}, {100, 2200});
    Wall("TopLand", {0, 1010}, {1300, 100});
    if (withFloor) {
      engine::GameObject& f = Node(*screen, "BottomLand", {0, -900}, {1080, 200});
      floor = &f.AddComponent<game::BottomLand>();
      Node(*screen, "ImgShell", {0, -900}, {80, 80}).AddComponent<engine::Image>();
      Node(*screen, "TextShell", {0, -900}, {80, 80}).AddComponent<engine::Text>();
    }
    engine::GameObject& group = Node(*screen, "BallGroup", {0, 0}, {1080, 1920});
    engine::GameObject& ballUI = Node(group, "BallUI", {0, kLaunchY}, {27, 27});
    ballUI.AddComponent<engine::Image>().SetRaycastTarget(false);
    // The counts hang under their balls, as in the level's layout.
    Node(ballUI, "ballNumText", {0, -42}, {160, 40}).AddComponent<engine::Text>();
    Node(ballUI, "Efx", {0, 0}, {0, 0});
    engine::GameObject& arrivedUI = Node(group, "BallArrivedUI", {0, kLaunchY}, {27, 27});
    arrivedUI.AddComponent<engine::Image>().SetRaycastTarget(false);
    arrivedUI.SetActive(false);
    Node(arrivedUI, "ballArrivedNumText", {0, -42}, {160, 40}).AddComponent<engine::Text>();
    controller = &Node(*screen, "GameLayout", {0, 0}, {1080, 1560}).AddComponent<FakeController>();
    controller->pool = game::MakeBallPool(screen);
    launcher = &group.AddComponent<game::BallGroup>();
    controller->launcher = launcher;
    engine->Tick();
  }

  engine::GameObject& Wall(const std::string& name, Vec2 pos, Vec2 size) {
    engine::GameObject& w = Node(*screen, name, pos, size);
    w.AddComponent<engine::BoxCollider2D>();
    return w;
  }

  // A ball taken from the pool, flying at `velocity` from world point `at`.
  game::Ball& FlyingBall(Vec2 at, Vec2 velocity, int skill = 0) {
    game::Ball* ball = controller->pool.Take();
    EXPECT_NE(ball, nullptr);
    ball->gameObject().SetParent(&launcher->gameObject());
    ball->transform().SetPosition(at);
    ball->init(skill);
    ball->launchBall(velocity * (1.0f / game::Ball::speed));
    return *ball;
  }

  std::vector<game::Ball*> LauncherBalls() const {
    std::vector<game::Ball*> out;
    for (const auto& h : launcher->balls) out.push_back(h.Get());
    return out;
  }

  // Ticks frames until `done` or `limit` frames have passed; true when done.
  bool TickUntil(const std::function<bool()>& done, int limit = 3000) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      engine->Tick();
    }
    return done();
  }

  std::string TextOf(const char* name) {
    engine::GameObject* g = scene().Find(name);
    return g ? g->GetComponent<engine::Text>()->text() : "<none>";
  }

  Vec2 LaunchPoint() const { return launcher->ballUI()->transform().position(); }

  static constexpr float kLaunchY = -760;
  engine::GameObject* screen = nullptr;
  game::BottomLand* floor = nullptr;
  game::BallGroup* launcher = nullptr;
  FakeController* controller = nullptr;
};

}  // namespace level_test
