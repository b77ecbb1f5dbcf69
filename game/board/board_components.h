#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

// Registers the board's component types for layout files:
//   "Block"              the brick; no fields (its widgets are found by name)
//   "BoardGroup"         the board view; no fields
//   "RayLine"            the beam; no fields (the LineRenderer beside it, children top, bottom)
// The brick layout's PolygonCollider2D is the engine's (RegisterPhysicsComponents).
void RegisterBoardComponents(engine::ComponentRegistry& registry);

}  // namespace game
