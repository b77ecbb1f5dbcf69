#pragma once

// A fresh engine with the game's layout types registered, the tables and texts of the shipped
// assets, and helpers to start the managers and to look for objects by name.

#include <string>
#include <string_view>

#include "engine/core/camera.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/fx/fx_components.h"
#include "engine/input/input.h"
#include "engine/physics/physics_components.h"
#include "engine/res/component_registry.h"
#include "engine/res/resource_loader.h"
#include "engine/ui/panel_base.h"
#include "engine/ui/ui_components.h"
#include "game/board/board_components.h"
#include "game/level/level_components.h"
#include "game/screens/panel_preload.h"
#include "game/screens/screens_components.h"
#include "support/engine_test.h"

namespace screens_test {

class ScreensTest : public testing_support::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    RegisterTypes();
  }

  void Restart() {
    RestartEngine();
    RegisterTypes();
  }

  void RegisterTypes() {
    auto& registry = engine->Get<engine::ComponentRegistry>();
    engine::RegisterUiComponents(registry);
    engine::RegisterFxComponents(registry);
    engine::RegisterPhysicsComponents(registry);
    game::RegisterBoardComponents(registry);
    game::RegisterLevelComponents(registry);
    game::RegisterScreensComponents(registry);
  }

  // Every start-up item, as the loading screen runs them.
  void StartManagers() {
    for (const auto& item : game::PanelPreload::LoadItems()) item.run();
  }

  // The first object called `name` anywhere in the scene, inactive ones included.
  engine::GameObject* FindObject(std::string_view name) {
    engine::Scene& scene = engine->scene();
    for (std::size_t i = 0; i < scene.rootCount(); ++i) {
      if (engine::GameObject* g = FindBelow(*scene.root(i), name)) return g;
    }
    return nullptr;
  }

  // A finger on the middle of `widget`, through the input and the event system (so a widget
  // laid over it would take the touch instead), after a panel's show animation has ended.
  void TapWidget(engine::GameObject* widget) {
    engine->TickSeconds(engine::PanelBase::kShowSeconds + 0.05);
    ASSERT_NE(widget, nullptr);
    const engine::Vec2 at = engine->Get<engine::Camera>().WorldToScreen(
        widget->transform().TransformPoint(widget->transform().rect().center()));
    auto& input = engine->Get<engine::Input>();
    input.InjectTouchDown(at);
    engine->Tick();
    input.InjectTouchUp(at);
    engine->TickFrames(2);
  }

  int CountObjects(std::string_view name) {
    int n = 0;
    engine::Scene& scene = engine->scene();
    for (std::size_t i = 0; i < scene.rootCount(); ++i) n += CountBelow(*scene.root(i), name);
    return n;
  }

 private:
  static engine::GameObject* FindBelow(engine::GameObject& g, std::string_view name) {
    if (g.name() == name) return &g;
    for (std::size_t i = 0; i < g.childCount(); ++i) {
      if (engine::GameObject* f = FindBelow(*g.child(i), name)) return f;
    }
    return nullptr;
  }
  static int CountBelow(engine::GameObject& g, std::string_view name) {
    int n = g.name() == name && !g.isBeingDestroyed() ? 1 : 0;
    for (std::size_t i = 0; i < g.childCount(); ++i) n += CountBelow(*g.child(i), name);
    return n;
  }
};

}  // namespace screens_test
