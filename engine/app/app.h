#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/app/scene_catalog.h"
#include "engine/core/engine.h"

namespace engine {

class DataDirLock;
class SdlRenderer;

// How the game runs: in a window, headless (no drawing, no sound), or offscreen once to
// write a screenshot.
enum class AppMode { Window, Headless, Screenshot };

struct AppOptions {
  AppMode mode = AppMode::Window;
  EngineOptions engine;
  int width = 540, height = 960;  // window or screenshot size in pixels
  std::string title = "Brick Volley";
  std::optional<int> frames;  // stop after this many frames (screenshot: default 30)
  std::filesystem::path screenshotPath;
  std::string scene;  // scene to build from the catalogue
  // Runs once the engine and renderer exist and the engine's component types are registered,
  // before the scene is built: the game registers its own types and resources here.
  std::function<void(Engine&)> setup;
};

// One run of the game: makes the engine with the renderer and the systems the mode needs,
// registers the engine's layout component types, builds the starting scene and runs frames.
//
//   App app(options);
//   if (!app.Start(catalog, error)) ...   // error: no display, unknown scene, ...
//   return app.Run();
class App {
 public:
  explicit App(AppOptions options);
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // Locks the save folder (options.engine.dataDir) for this run, creates the engine and its
  // renderer, then builds `options.scene` from `catalog`. False with `error` set (and nothing
  // to run) when another running game holds the folder, the window or surface cannot be made
  // or the scene is unknown.
  bool Start(const SceneCatalog& catalog, std::string& error);
  // Runs frames until the game quits, the window closes or `frames` have run. Returns the
  // process exit code: 0, or 1 when a screenshot could not be written.
  int Run();

  // Runs the frames a screenshot waits (`frames`, default 30) or until the game quits, without
  // saving anything; the frame is then the renderer's to read.
  void RunFrames();

  Engine& engine() { return *engine_; }
  const AppOptions& options() const { return options_; }

 private:
  bool MakeRenderer(std::string& error);
  int RunWindow();
  int RunHeadless();
  int RunScreenshot();

  AppOptions options_;
  std::unique_ptr<DataDirLock> lock_;  // held until the engine, and its last save, are gone
  std::unique_ptr<Engine> engine_;
  SdlRenderer* sdl_ = nullptr;
  bool sdlVideo_ = false;
  bool sdlGamepads_ = false;
};

}  // namespace engine
