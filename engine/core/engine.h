#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/core/frame_timer.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/type_slot.h"

namespace engine {

// How an engine is set up. Tests use the defaults with a temporary data dir.
struct EngineOptions {
  std::uint64_t seed = 1;
  std::filesystem::path assetsDir = "assets";
  std::filesystem::path dataDir;  // empty: no save files
  bool headless = true;
};

// One running game: the scene, the clocks, the random generator and the systems.
//
// Exactly one engine is current at a time (the newest one constructed); the game's single
// instances resolve through Engine::Current(), so every test starts clean.
// The frame (Tick): frame-start hooks → Start calls → fixed steps (FixedUpdate, then physics
// with its callbacks) → Update → routines → late-frame hooks (tweens) → LateUpdate →
// deferred destroys → frame-end hooks (render).
class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The current engine. WARNING: asserts when none exists.
  static Engine& Current();
  static bool HasCurrent();

  const EngineOptions& options() const { return options_; }
  Scene& scene() { return *scene_; }
  Time& time() { return time_; }
  // The generator of play: what happens on the board and in the game's draws. Only play
  // draws from it, so a saved state of it brings back the same draws.
  Random& random() { return random_; }
  // The generator of looks (particles): draws that change nothing but the picture, kept apart
  // so that how many effects happen to be playing never changes what play draws next.
  Random& looksRandom() { return looksRandom_; }

  // Runs one frame of `realDelta` seconds on the virtual clock.
  void Tick(double realDelta = 1.0 / 60.0);
  // When on, each frame measures the processor time it took on this thread, drawing
  // included (see FrameTimer): what the frame costs the device, whatever else the machine
  // runs. Off by default; it costs about one read of the processor clock a frame.
  void SetMeasureFrames(bool on);
  // The last measured frame's processor time in seconds (0 before the first).
  double lastFrameSeconds() const { return frameTimer_.cpuSeconds(); }
  // The same frame's wall time (at least its processor time; more when it waited for a core).
  double lastFrameWallSeconds() const { return frameTimer_.wallSeconds(); }
  // Runs `frames` frames of 1/60 s.
  void TickFrames(int frames, double realDelta = 1.0 / 60.0);
  // Runs frames of 1/60 s until `seconds` of real time have passed.
  void TickSeconds(double seconds);

  // The system of type T, created on first use (T must be constructible from Engine&).
  template <class T>
  T& Get() {
    if (T* found = Find<T>()) return *found;
    auto owned = std::make_unique<T>(*this);
    T& ref = *owned;
    AddSystem(SystemSlots::Of<T>(), std::move(owned));
    return ref;
  }
  template <class T>
  T* Find() {
    const std::size_t slot = SystemSlots::Of<T>();
    return slot < systems_.size() ? static_cast<T*>(systems_[slot].get()) : nullptr;
  }
  // Installs `system` as the one for type T (a backend chosen at start-up), replacing none.
  template <class T>
  T& Install(std::unique_ptr<T> system) {
    T& ref = *system;
    AddSystem(SystemSlots::Of<T>(), std::move(system));
    return ref;
  }

  // Asks the run loop to stop after this frame (quit).
  void RequestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  // Stops the run after this frame with exit status 1 for a fault the game cannot run with
  // (damaged content), and tells `reason` on standard error whatever the log switch says.
  void Abort(const std::string& reason);
  // 0, or 1 once Abort was called.
  int exitStatus() const { return exitStatus_; }
  // Sets the status the run ends with, without stopping it (a fault the game plays on with,
  // such as saves that all fail). Abort's status stays.
  void SetExitStatus(int status) {
    if (!aborted_) exitStatus_ = status;
  }

 private:
  struct SystemFamily;
  using SystemSlots = TypeSlots<SystemFamily>;

  void AddSystem(std::size_t slot, std::unique_ptr<EngineSystem> system);
  template <class Fn>
  void ForEachSystem(Fn fn);
  // Calls `fn` on the systems that take part in frame hook `hook`, in order.
  template <class Fn>
  void RunHook(std::uint8_t hook, Fn fn);

  EngineOptions options_;
  Time time_;
  Random random_;
  Random looksRandom_;
  std::unique_ptr<Scene> scene_;
  std::vector<std::unique_ptr<EngineSystem>> systems_;  // by SystemSlots; null where none
  std::vector<EngineSystem*> ordered_;
  // Per frame hook (by the hook's bit number), the systems of ordered_ that override it or
  // were not called there yet.
  std::vector<EngineSystem*> hooked_[EngineSystem::kFrameHooks];
  Engine* previous_ = nullptr;
  bool quitRequested_ = false;
  bool measureFrames_ = false;
  FrameTimer frameTimer_;
  int exitStatus_ = 0;
  bool aborted_ = false;
};

}  // namespace engine
