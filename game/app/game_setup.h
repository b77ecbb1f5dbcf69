#pragma once

namespace engine {
class ComponentRegistry;
class Engine;
}  // namespace engine

namespace game {

// Registers the game's own component types for layout files (the engine's UI and effect
// types are registered by the app).
void RegisterGameComponents(engine::ComponentRegistry& registry);

// What every engine of the game needs before its first scene: the game's component types and
// the generated levels past the shipped ones.
void SetupGameEngine(engine::Engine& engine);

}  // namespace game
