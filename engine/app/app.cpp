#include "engine/app/app.h"

#include <cstdio>

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/app/sdl_event_pump.h"
#include "engine/art/sprite_library.h"
#include "engine/art/sprite_warmer.h"
#include "engine/core/log.h"
#include "engine/fx/fx_components.h"
#include "engine/physics/physics_components.h"
#include "engine/platform/device.h"
#include "engine/render/headless_renderer.h"
#include "engine/render/sdl_renderer.h"
#include "engine/res/component_registry.h"
#include "engine/store/data_dir_lock.h"
#include "engine/ui/ui_components.h"

namespace engine {

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kScreenshotFrames = 30;

// SDL falls back to a video driver without any screen when it finds no display; a window there
// shows nothing, so it counts as no display unless SDL_VIDEODRIVER asked for it by name.
bool HasDisplay() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver) return false;
  std::string name = driver;
  bool screenless = name == "offscreen" || name == "dummy";
  return !screenless || SDL_getenv("SDL_VIDEODRIVER") != nullptr;
}

// Whether a window could have somewhere to show before SDL's video is started: a driver
// asked for by name, an X display, or a Wayland socket. Without one SDL's own drivers print
// their complaints before the game can say what is wrong.
bool MayHaveDisplay() {
  auto set = [](const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
  };
  if (set("SDL_VIDEODRIVER") || set("DISPLAY") || set("WAYLAND_DISPLAY")) return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::error_code ec;
  return runtime && *runtime &&
         std::filesystem::exists(std::filesystem::path(runtime) / "wayland-0", ec);
}

}  // namespace

App::App(AppOptions options) : options_(std::move(options)) {}

App::~App() {
  engine_.reset();  // the renderer goes with the engine, before SDL itself
  if (sdlGamepads_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  if (sdlVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool App::Start(const SceneCatalog& catalog, std::string& error) {
  if (!options_.scene.empty() && !catalog.Has(options_.scene)) {
    error = "unknown scene '" + options_.scene + "'; scenes are:\n" + catalog.Describe();
    return false;
  }
  if (!options_.engine.dataDir.empty()) {
    lock_ = DataDirLock::Acquire(options_.engine.dataDir, error);
    if (!lock_) return false;
  }
  options_.engine.headless = options_.mode != AppMode::Window;
  engine_ = std::make_unique<Engine>(options_.engine);
  if (!MakeRenderer(error)) return false;
  // A screenshot paints only what it shows; a run paints what comes next ahead of need.
  engine_->Get<SpriteWarmer>().SetEnabled(options_.mode != AppMode::Screenshot);
  ComponentRegistry& registry = engine_->Get<ComponentRegistry>();
  RegisterUiComponents(registry);
  RegisterFxComponents(registry);
  RegisterPhysicsComponents(registry);
  if (options_.setup) options_.setup(*engine_);
  if (!options_.scene.empty()) catalog.Build(options_.scene, *engine_);
  return true;
}

bool App::MakeRenderer(std::string& error) {
  if (options_.mode == AppMode::Headless) {
    auto r = std::make_unique<HeadlessRenderer>(*engine_);
    r->SetDrawing(false);
    engine_->Install<Renderer>(std::move(r));
    return true;
  }
  auto r = std::make_unique<SdlRenderer>(*engine_);
  bool made = false;
  if (options_.mode == AppMode::Window) {
    sdlVideo_ = MayHaveDisplay() && SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    made = sdlVideo_ && HasDisplay() &&
           r->CreateWindow(options_.width, options_.height, options_.title);
    if (!made)
      error = "cannot open the game window (no display?): run with --headless, or set DISPLAY";
    // Gamepads are a bonus: without the subsystem the game plays on with the keys and mouse.
    if (made) {
      sdlGamepads_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
      if (!sdlGamepads_) Log::Warning("Gamepad: no game controller support: ", SDL_GetError());
    }
  } else {
    made = r->CreateOffscreen(options_.width, options_.height);
    if (!made)
      error = "cannot make a " + std::to_string(options_.width) + "x" +
              std::to_string(options_.height) + " offscreen surface";
  }
  if (!made) return false;
  sdl_ = r.get();
  engine_->Install<Renderer>(std::move(r));
  engine_->Get<SpriteLibrary>().SetTextureFactory(sdl_);
  return true;
}

int App::Run() {
  switch (options_.mode) {
    case AppMode::Window:
      return RunWindow();
    case AppMode::Headless:
      return RunHeadless();
    case AppMode::Screenshot:
      return RunScreenshot();
  }
  return 0;
}

int App::RunHeadless() {
  int frames = options_.frames.value_or(1);
  for (int i = 0; i < frames && !engine_->quitRequested(); ++i) engine_->Tick(kFrame);
  return engine_->exitStatus();
}

void App::RunFrames() {
  int frames = std::max(1, options_.frames.value_or(kScreenshotFrames));
  for (int i = 0; i < frames && !engine_->quitRequested(); ++i) engine_->Tick(kFrame);
}

int App::RunScreenshot() {
  RunFrames();
  if (engine_->exitStatus() != 0) return engine_->exitStatus();
  if (!sdl_->SaveScreenshot(options_.screenshotPath)) {
    // Told whatever the log switch: the one thing asked for did not happen.
    std::fprintf(stderr, "brickvolley: cannot write the screenshot %s\n",
                 options_.screenshotPath.string().c_str());
    return 1;
  }
  return 0;
}

// Paced to 60 frames a second on the wall clock; a frame that took long gives the engine its
// real delta (the engine caps its catch-up of fixed steps).
int App::RunWindow() {
  using Clock = std::chrono::steady_clock;
  SdlEventPump pump(*engine_, *sdl_);
  auto last = Clock::now();
  int frame = 0;
  while (!engine_->quitRequested() && (!options_.frames || frame < *options_.frames)) {
    pump.Poll();
    auto now = Clock::now();
    double delta = std::chrono::duration<double>(now - last).count();
    last = now;
    engine_->Tick(std::min(std::max(delta, 0.0), 0.25));
    ++frame;
    auto next =
        now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kFrame));
    std::this_thread::sleep_until(next);
  }
  if (Device* device = engine_->Find<Device>()) device->NotifyQuit();
  return engine_->exitStatus();
}

}  // namespace engine
