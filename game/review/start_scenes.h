#pragma once

#include "engine/platform/device.h"
#include "game/screens/game_start.h"

namespace engine {
class Engine;
class SceneCatalog;
}  // namespace engine

namespace game {

// `options` for a review scene in one language. The device is set to it too, so the texts
// that follow the device's language (the layouts' own labels) agree with the text table's.
StartOptions WithLanguage(engine::Engine& engine, StartOptions options,
                          engine::SystemLanguage language);

// Review scenes without the loading screen's wait: the managers started and the home screen
// open, or the preview of `stage` open over it (nothing is saved for the stage shown).
void BuildHomeScene(engine::Engine& engine, const StartOptions& options);
void BuildPreviewScene(engine::Engine& engine, const StartOptions& options, int stage,
                       int boosterLevel = 0);

// A stage of the shipped files with a preview grid taller than the view (for screenshots).
inline constexpr int kTallPreviewStage = 300;

// Adds the review scenes of the start: "loading", "home-en", "home-zh", "focus-en", "focus-zh",
// "home-quit",
// "save-damaged", "preview-1" and "preview-tall".
void AddStartReviewScenes(engine::SceneCatalog& catalog, const StartOptions& options);

}  // namespace game
