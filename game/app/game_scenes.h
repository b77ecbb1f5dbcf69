#pragma once

#include "engine/app/scene_catalog.h"

namespace game {

// Every scene the game can start in by name (--scene NAME).
engine::SceneCatalog MakeSceneCatalog();

// The scene a plain start opens.
inline constexpr const char* kStartScene = "gallery";

}  // namespace game
