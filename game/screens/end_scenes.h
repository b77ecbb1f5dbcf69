#pragma once

namespace engine {
class SceneCatalog;
}  // namespace engine

namespace game {

// Review scenes of the end-of-level screens, for screenshots.
void AddEndScenes(engine::SceneCatalog& catalog);

}  // namespace game
