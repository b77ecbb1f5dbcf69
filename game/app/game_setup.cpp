/*
 * Prepares an engine to read the game's own content. The game's component types go into the
 * engine's registry, and the level generator is added as a further source of text resources. A
 * content engine is built headless and given the engine's own type sets as well, so one registry
 * can resolve names from both.
 */
#include "game/app/game_setup.h"

#include "engine/core/engine.h"
#include "engine/fx/fx_components.h"
#include "engine/physics/physics_components.h"
#include "engine/res/component_registry.h"
#include "engine/res/resource_loader.h"
#include "engine/ui/focus_navigator.h"
#include "engine/ui/ui_components.h"
#include "game/board/board_components.h"
#include "game/generator/level_generator.h"
#include "game/level/level_components.h"
#include "game/level/level_screen_components.h"
#include "game/screens/screens_components.h"

namespace game {

void RegisterGameComponents(engine::ComponentRegistry& registry) {
  RegisterBoardComponents(registry);
  RegisterLevelComponents(registry);
  RegisterLevelScreenComponents(registry);
  RegisterScreensComponents(registry);
}

void SetupGameEngine(engine::Engine& engine) {
  RegisterGameComponents(engine.Get<engine::ComponentRegistry>());
  engine.Get<engine::ResourceLoader>().AddTextProvider(levelgen::GeneratedLevelText);
  engine.Get<engine::FocusNavigator>().SetRingSprite("ui_focus_ring");
}

std::unique_ptr<engine::Engine> MakeContentEngine(const std::filesystem::path& assets) {
  engine::EngineOptions options;
  options.assetsDir = assets;
  options.headless = true;
  auto e = std::make_unique<engine::Engine>(options);
  auto& registry = e->Get<engine::ComponentRegistry>();
  // SetupGameEngine registers only the game's types, so the engine's sets have to be added here.
  engine::RegisterUiComponents(registry);
  engine::RegisterFxComponents(registry);
  engine::RegisterPhysicsComponents(registry);
  SetupGameEngine(*e);
  return e;
}

}  // namespace game
