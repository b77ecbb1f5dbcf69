#pragma once

#include "engine/app/scene_catalog.h"
#include "game/screens/game_start.h"

namespace game {

// Every scene the game can start in by name (--scene NAME); `start` holds the switches of the
// real start (the "game" scene and the screens' own scenes).
engine::SceneCatalog MakeSceneCatalog(const StartOptions& start = {});

// The scene a plain start opens: the game from its loading screen.
inline constexpr const char* kStartScene = "game";

}  // namespace game
