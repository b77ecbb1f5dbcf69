#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

// Registers the meta-game screens' component types for layout files:
//   BtnCoin   the diamond counter; no fields (its children TxtCoin and the icon)
//   CSText    id (a text key)
void RegisterScreensComponents(engine::ComponentRegistry& registry);

}  // namespace game
