/*
 * Leaves the catalog as it is; the call adds no scenes.
 */
#include "game/screens/end_scenes.h"

#include "engine/app/scene_catalog.h"

namespace game {

void AddEndScenes(engine::SceneCatalog& /*catalog*/) {}

}  // namespace game
