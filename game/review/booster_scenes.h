#pragma once

namespace engine {
class SceneCatalog;
}  // namespace engine

namespace game {

// Review scenes of the win-streak booster screens, for screenshots.
void AddBoosterScenes(engine::SceneCatalog& catalog);

}  // namespace game
