#pragma once

#include "engine/app/scene_catalog.h"
#include "game/screens/game_start.h"

namespace game {

// Every scene the game can start in by name (--scene NAME); `start` holds the switches of the
// real start (the "game" scene and the start's review scenes).
engine::SceneCatalog MakeSceneCatalog(const StartOptions& start = {});

}  // namespace game
