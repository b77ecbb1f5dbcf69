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

// Builds the start scene into `engine`: the scene managers and the entry, which fits the
// screen and opens the loading screen; the home screen follows 2.5 s after the start-up.
void BuildStartScene(engine::Engine& engine, const StartOptions& options);

// The start scene's managers started and the loading screen's work done at once, with no
// screen open: the review scenes and the tests start from here.
void StartWithoutLoadingScreen(engine::Engine& engine, const StartOptions& options);

// The scene a plain start opens: the game from its loading screen.
inline constexpr const char* kStartScene = "game";

// Adds kStartScene, the start scene, to `catalog`.
void AddStartScene(engine::SceneCatalog& catalog, const StartOptions& options);

}  // namespace game
