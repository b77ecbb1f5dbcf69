#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

// Registers the level screen's own component types for layout files, with their fields:
//   GameController  (none): the level controller, on the board area
//   LevelWall       (none): a solid box over the object's rect that balls bounce off
//   BoardOutline    (none): the seamless outline the solid bricks of the board join
void RegisterLevelScreenComponents(engine::ComponentRegistry& registry);

// Registers every type a level screen's layouts use (the engine's UI, effects and physics, the
// board's, the level's and the level screen's own), each set once, whoever comes first.
void EnsureLevelComponentTypes(engine::ComponentRegistry& registry);

}  // namespace game
