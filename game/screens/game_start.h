#pragma once

#include <string>

#include "engine/platform/device.h"

namespace engine {
class Engine;
class SceneCatalog;
}  // namespace engine

namespace game {

// The start switches of a run (the command line's --dev-log and --product).
struct StartOptions {
  bool showLog = false;  // diagnostic lines after the entry sequence
  bool product = false;  // a release run: analytics on, no test configuration
  // Development only (ignored when `product`): the text table's language instead of the
  // device's.
  bool useTestConfig = false;
  engine::SystemLanguage testLanguage = engine::SystemLanguage::English;
};

// `options` for a review scene in one language. The device is set to it too, so the texts
// that follow the device's language (the layouts' own labels) agree with the text table's.
StartOptions WithLanguage(engine::Engine& engine, StartOptions options,
                          engine::SystemLanguage language);

// Builds the start scene into `engine`: the scene managers and the entry, which fits the
// screen and opens the loading screen; the home screen follows 2.5 s after the start-up.
void BuildStartScene(engine::Engine& engine, const StartOptions& options);

// Review scenes without the loading screen's wait: the managers started and the home screen
// open, or the preview of `stage` open over it (nothing is saved for the stage shown).
void BuildHomeScene(engine::Engine& engine, const StartOptions& options);
void BuildPreviewScene(engine::Engine& engine, const StartOptions& options, int stage,
                       int boosterLevel = 0);

// A stage of the shipped files with a preview grid taller than the view (for screenshots).
inline constexpr int kTallPreviewStage = 300;

// Adds "game" (the start scene) and the review scenes "loading", "home-en", "home-zh",
// "preview-1" and "preview-tall" to `catalog`.
void AddStartScenes(engine::SceneCatalog& catalog, const StartOptions& options);

}  // namespace game
