/*
 * Registers no scenes: the catalog passed in is left unchanged.
 */
#include "game/screens/booster_scenes.h"

#include "engine/app/scene_catalog.h"

namespace game {

void AddBoosterScenes(engine::SceneCatalog& /*catalog*/) {}

}  // namespace game
