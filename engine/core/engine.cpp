/*
 * Runs the game frame by frame and owns the scene and the systems. AddSystem puts each system into
 * systems_ by type slot, which owns it, and into ordered_ and the hook lists by order(), which
 * hold raw pointers. Tick advances the clock, then alternates scene passes with RunHook calls in a
 * fixed sequence. Constructing an engine makes it current and destroying it brings back the one
 * before, so engines that overlap must be destroyed in reverse order of construction.
 */
#include "engine/core/engine.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstdio>

namespace engine {

namespace {
Engine* gCurrent = nullptr;
}

Engine::Engine(EngineOptions options)
    : options_(std::move(options)),
      random_(options_.seed),
      looksRandom_(options_.seed ^ 0x9E3779B97F4A7C15ull),
      previous_(gCurrent) {
  gCurrent = this;
  scene_ = std::make_unique<Scene>(*this);
}

Engine::~Engine() {
  ForEachSystem([](EngineSystem& s) { s.OnShutdown(); });
  // The systems are still alive and gCurrent is still set here, so handlers run by the teardown
  // can reach both.
  scene_->DestroyAll();
  scene_.reset();
  // Systems go in reverse order of creation: later ones may use earlier ones.
  for (auto it = ordered_.rbegin(); it != ordered_.rend(); ++it) {
    for (auto& owned : systems_) {
      if (owned.get() == *it) {
        owned.reset();
        break;
      }
    }
  }
  systems_.clear();
  gCurrent = previous_;
}

Engine& Engine::Current() {
  assert(gCurrent && "no engine is running");
  return *gCurrent;
}

bool Engine::HasCurrent() {
  return gCurrent != nullptr;
}

void Engine::Abort(const std::string& reason) {
  std::fprintf(stderr, "%s\n", reason.c_str());
  std::fflush(stderr);
  exitStatus_ = 1;
  aborted_ = true;
  quitRequested_ = true;
}

void Engine::AddSystem(std::size_t slot, std::unique_ptr<EngineSystem> system) {
  if (slot >= systems_.size()) systems_.resize(slot + 1);
  assert(!systems_[slot]);
  EngineSystem* raw = system.get();
  systems_[slot] = std::move(system);
  // upper_bound lands after equal values, which keeps creation order among them: with orders 0, 0,
  // 5 in the list, a new 0 goes in at index 2.
  auto insert = [raw](std::vector<EngineSystem*>& list) {
    auto pos =
        std::upper_bound(list.begin(), list.end(), raw,
                         [](EngineSystem* a, EngineSystem* b) { return a->order() < b->order(); });
    list.insert(pos, raw);
  };
  insert(ordered_);
  // A new system joins every hook list because its hooks_ starts with all bits set; RunHook finds
  // out which hooks it overrides.
  for (auto& list : hooked_) insert(list);
}

template <class Fn>
void Engine::ForEachSystem(Fn fn) {
  // NOTE: a hook may create a system; index access survives the insertion.
  for (std::size_t i = 0; i < ordered_.size(); ++i) fn(*ordered_[i]);
}

template <class Fn>
void Engine::RunHook(std::uint8_t hook, Fn fn) {
  // Hooks are single bits, so the trailing zeros give the list index: kLateFrameHook is 4, hence
  // list 2.
  std::vector<EngineSystem*>& list = hooked_[std::countr_zero(hook)];
  bool left = false;
  // NOTE: as in ForEachSystem, a hook may create a system; index access survives it.
  for (std::size_t i = 0; i < list.size(); ++i) {
    EngineSystem& s = *list[i];
    fn(s);
    left = left || !(s.hooks_ & hook);
  }
  // The base version of a hook clears its bit. Erasing waits for the loop to end, as removing an
  // entry inside it would make the index skip a system.
  if (left) {
    std::erase_if(list, [hook](const EngineSystem* s) { return !(s->hooks_ & hook); });
  }
}

void Engine::SetMeasureFrames(bool on) {
  if (on && !measureFrames_) frameTimer_ = FrameTimer{};
  measureFrames_ = on;
}

void Engine::Tick(double realDelta) {
  if (measureFrames_) frameTimer_.Begin();
  int steps = time_.BeginFrame(realDelta);
  RunHook(EngineSystem::kFrameStartHook, [](EngineSystem& s) { s.OnFrameStart(); });
  scene_->RunStarts();
  float fixed = time_.fixedDeltaTime();
  time_.SetInFixedStep(true);
  for (int i = 0; i < steps; ++i) {
    scene_->RunFixedUpdate();
    RunHook(EngineSystem::kFixedStepHook, [fixed](EngineSystem& s) { s.OnFixedStep(fixed); });
  }
  time_.SetInFixedStep(false);
  scene_->RunUpdate();
  scene_->routines().Tick();
  RunHook(EngineSystem::kLateFrameHook, [](EngineSystem& s) { s.OnLateFrame(); });
  scene_->RunLateUpdate();
  scene_->FlushDestroys();
  RunHook(EngineSystem::kFrameEndHook, [](EngineSystem& s) { s.OnFrameEnd(); });
  if (measureFrames_) frameTimer_.End();
}

void Engine::TickFrames(int frames, double realDelta) {
  for (int i = 0; i < frames; ++i) Tick(realDelta);
}

void Engine::TickSeconds(double seconds) {
  // Summed frame times can end a hair short of the target through rounding; the small slack avoids
  // an extra frame then.
  double end = time_.realtimeSinceStartup() + seconds - 1e-9;
  while (time_.realtimeSinceStartup() < end) Tick(1.0 / 60.0);
}

}  // namespace engine
