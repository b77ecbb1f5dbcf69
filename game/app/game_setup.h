#pragma once

#include <filesystem>
#include <memory>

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

// A headless engine on `assets` with no scene yet but every component type the game's files
// may name (the engine's UI and effect types and the game's): what the asset check and the
// fuzz targets build layouts and effects in.
std::unique_ptr<engine::Engine> MakeContentEngine(const std::filesystem::path& assets);

}  // namespace game
