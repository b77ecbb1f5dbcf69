#pragma once

namespace engine {
class SceneCatalog;
}

namespace game {

struct StartOptions;

// Adds the review scenes of the settings, the rating pop-up and the consent page over the
// home screen, each in English ("-en") and Chinese ("-zh"): "settings", "rate" (three stars
// lit), "gdpr" (the consent page as the settings open it) and "gdpr-intro" (the first
// start's introduction).
void AddSettingScenes(engine::SceneCatalog& catalog, const StartOptions& options);

}  // namespace game
