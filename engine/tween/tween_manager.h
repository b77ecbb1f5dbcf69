#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/engine_system.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/core/vec2.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween.h"

namespace engine {

class Engine;

// Runs every tween of the engine, once a frame after Update and the routines.
//
// Timing is exact on the virtual clock: a tween of duration d with delay w completes in the
// frame in which w + d seconds (of scaled time, or real time when SetUpdate(true)) have passed
// since it was made; a tween made before the tween step of a frame already advances in that
// frame. Each frame a tween applies its value at most once, then calls OnUpdate, then
// OnStepComplete / OnComplete / OnKill as they fall due.
//
// Targets: a tween with a target (every transform helper, every To) checks its handle before
// each step and, once the target is gone, dies without a callback and without calling its
// getter or setter. Value tweens (Float, Int) have no target unless SetTarget is called.
//
// Hidden targets: a top-level tween whose target object (or the object of its target
// component) is inactive in the hierarchy holds where it is: it does not advance, on scaled or
// real time, until the object is active again. A tween inside a sequence follows its sequence.
class TweenManager : public EngineSystem {
 public:
  explicit TweenManager(Engine& engine);
  ~TweenManager() override;

  // The tween manager of the current engine (created on first use).
  static TweenManager& Of();
  // The current engine's manager, or null when there is no engine or it has none yet.
  static TweenManager* Find();

  // Generic tweens of a value reached through `get` / `set` on `target`. `get` is called once,
  // when the tween starts (after its delay); `set` every step.
  Tween To(Handle<Object> target, std::function<float()> get, std::function<void(float)> set,
           float endValue, float duration);
  Tween To(Handle<Object> target, std::function<Vec2()> get, std::function<void(Vec2)> set,
           Vec2 endValue, float duration);
  Tween To(Handle<Object> target, std::function<Color()> get, std::function<void(Color)> set,
           Color endValue, float duration);
  // Value tweens: `onUpdate` gets the current value every step.
  Tween Float(float from, float to, float duration, std::function<void(float)> onUpdate);
  // The value rounds to the nearest integer; `onUpdate` runs every step.
  Tween Int(int from, int to, float duration, std::function<void(int)> onUpdate);
  // An empty sequence, playing from the next tween step.
  Sequence NewSequence();

  // Targets are compared by object; a RectTransform stands for its GameObject, so a tween made
  // on either is found through either.
  // True when a playing (or waiting) tween has this target, inside sequences too.
  bool IsTweening(Handle<Object> target) const;
  // Kills every top-level tween with this target (see TweenRef::Kill) and stops tweens with
  // this target inside sequences from applying. Returns how many top-level tweens were killed.
  int KillAll(Handle<Object> target, bool complete = false);
  // Kills every tween without callbacks (scene teardown).
  void KillEverything();
  // Number of live top-level tweens and sequences.
  std::size_t activeCount() const;

  void OnLateFrame() override;
  void OnShutdown() override { KillEverything(); }

  // Internal: the live tween with this id (top-level or nested), or null.
  TweenCore* Lookup(std::uint64_t id) const;
  // Internal: takes a top-level tween out of the play list (it moves into a sequence).
  std::unique_ptr<TweenCore> Adopt(std::uint64_t id);
  // Internal: kills `core` (see TweenRef::Kill); a nested one only stops applying.
  void Kill(TweenCore& core, bool complete);

 private:
  template <class T>
  Tween MakeTweener(Handle<Object> target, std::function<T()> get, std::function<void(T)> set,
                    T endValue, float duration);
  std::uint64_t Add(std::unique_ptr<TweenCore> core);
  void RemoveDead();

  Engine& engine_;
  std::vector<std::unique_ptr<TweenCore>> tweens_;
  std::unordered_map<std::uint64_t, TweenCore*> index_;
  int stepping_ = 0;
};

}  // namespace engine
