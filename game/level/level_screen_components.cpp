/*
 * Makes the component types of a level screen known to the registry that builds layouts.
 * RegisterLevelScreenComponents adds the three types of the screen itself, whose makers ignore
 * their JSON and report success with an empty text. EnsureLevelComponentTypes adds those and the
 * sets they are used with, leaving out sets that are already there.
 */
#include "game/level/level_screen_components.h"

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/fx/fx_components.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/composite_collider2d.h"
#include "engine/physics/physics_components.h"
#include "engine/res/component_registry.h"
#include "engine/ui/ui_components.h"
#include "game/board/board_components.h"
#include "game/level/game_controller.h"
#include "game/level/level_components.h"

namespace game {

void RegisterLevelScreenComponents(engine::ComponentRegistry& registry) {
  registry.Register("GameController",
                    [](engine::GameObject& go, const nlohmann::json&) -> std::string {
                      go.AddComponent<GameController>();
                      return {};
                    });
  // A box of size zero follows the object's rect.
  registry.Register("LevelWall", [](engine::GameObject& go, const nlohmann::json&) -> std::string {
    go.AddComponent<engine::BoxCollider2D>();
    return {};
  });
  registry.Register("BoardOutline",
                    [](engine::GameObject& go, const nlohmann::json&) -> std::string {
                      go.GetOrAddComponent<engine::CompositeCollider2D>();
                      return {};
                    });
}

// One type name stands for each whole set: finding "Ball", for example, skips all of
// RegisterLevelComponents. A name tested here must therefore stay registered by its set; otherwise
// a second call would register that set again.
void EnsureLevelComponentTypes(engine::ComponentRegistry& registry) {
  if (!registry.Has("Image")) engine::RegisterUiComponents(registry);
  if (!registry.Has("ParticleSystem")) engine::RegisterFxComponents(registry);
  if (!registry.Has("PolygonCollider2D")) engine::RegisterPhysicsComponents(registry);
  if (!registry.Has("Block")) RegisterBoardComponents(registry);
  if (!registry.Has("Ball")) RegisterLevelComponents(registry);
  if (!registry.Has("GameController")) RegisterLevelScreenComponents(registry);
}

}  // namespace game
