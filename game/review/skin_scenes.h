#pragma once

namespace engine {
class SceneCatalog;
}

namespace game {

struct StartOptions;

// Adds the review scenes of the skin screen: "skin-balls", "skin-effects" (with the effect
// demo under way), "skin-preview-ball" and "skin-preview-efx".
void AddSkinScenes(engine::SceneCatalog& catalog, const StartOptions& options);

}  // namespace game
