#include "game/app/game_setup.h"

#include "engine/core/engine.h"
#include "engine/res/component_registry.h"
#include "engine/res/resource_loader.h"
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
}

}  // namespace game
