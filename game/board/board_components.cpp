/*
 * Ties layout names to callbacks that add the matching component with its default field values.
 * The JSON argument is ignored, so fields in a layout entry have no effect, and each callback
 * returns an empty string.
 */
#include "game/board/board_components.h"

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/res/component_registry.h"
#include "game/board/block.h"
#include "game/board/board_group.h"
#include "game/board/ray_line.h"

namespace game {

void RegisterBoardComponents(engine::ComponentRegistry& registry) {
  registry.Register("Block", [](engine::GameObject& go, const nlohmann::json&) -> std::string {
    go.AddComponent<Block>();
    return {};
  });
  registry.Register("BoardGroup", [](engine::GameObject& go, const nlohmann::json&) -> std::string {
    go.AddComponent<BoardGroup>();
    return {};
  });
  registry.Register("RayLine", [](engine::GameObject& go, const nlohmann::json&) -> std::string {
    go.AddComponent<RayLine>();
    return {};
  });
}

}  // namespace game
