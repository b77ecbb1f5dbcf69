#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

// Registers the board's component types for layout files:
//   "Block"              the brick; no fields (its widgets are found by name)
//   "BoardGroup"         the board view; no fields
//   "RayLine"            the beam; no fields (the LineRenderer beside it, children top, bottom)
//   "PolygonCollider2D"  points [[x, y], ...], isTrigger, usedByComposite (unless the engine
//                        registered the type already)
void RegisterBoardComponents(engine::ComponentRegistry& registry);

}  // namespace game
