#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"

namespace engine {

// Internal: the state and playback of one tween, shared by value tweens and sequences.
// Owned by the TweenManager (top level) or by a sequence (nested); user code holds TweenRefs.
//
// Playback is by position: Goto(t) renders the tween at `t` seconds from its creation
// (delay included), firing the callbacks that fall due on the way. The manager advances
// top-level tweens; a sequence drives its children.
class TweenCore {
 public:
  virtual ~TweenCore() = default;

  // Length of one loop, without the delay.
  virtual double LoopDuration() const = 0;
  // True when this tween, or one nested in it, has `target`.
  virtual bool Targets(ObjectId target) const;
  // Marks nested tweens with `target` as stopped; returns whether any was.
  virtual bool StopNested(ObjectId /*target*/) { return false; }

  // Loops actually played: nested tweens play infinite loops once.
  int EffectiveLoops() const;
  bool IsInfinite() const { return EffectiveLoops() < 0; }
  // Delay plus every loop; only meaningful when finite.
  double FullDuration() const;
  // Renders the tween at `t` seconds from its creation.
  void Goto(double t);
  // Top level: advances by `dt`. Returns false once the tween is done (completed or lost).
  bool Advance(double dt);
  // Jumps to the end and completes (see TweenRef::Kill).
  void Complete();
  // Ends the tween: OnKill unless the target is gone.
  void Finish();
  // True when a target was set and is gone.
  bool TargetLost() const { return hasTarget && !target; }
  // True once it should not play any more (dead, stopped inside a sequence or target gone).
  bool IsStopped() const { return dead || stopped || TargetLost(); }

  std::uint64_t id = 0;
  Handle<Object> target;
  bool hasTarget = false;
  Ease ease = Ease::OutQuad;
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  double delay = 0;
  bool unscaled = false;
  bool paused = false;
  bool nested = false;
  bool dead = false;     // killed or finished; removed after the step
  bool stopped = false;  // nested and killed: keeps its slot, applies nothing

  std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;

  bool started = false;

 protected:
  // Reads the start values (once, when the delay is over).
  virtual void ReadStart() {}
  // Applies eased progress of the current loop (may leave 0..1 for Back and Elastic).
  virtual void Apply(float eased) = 0;
  // Playback crossed from loop `finished` into the next one (sequences replay their children).
  virtual void CrossLoop(int /*finished*/) {}
  // Eased progress at loop `loop`'s position `fraction`, with yoyo turns.
  float Progress(int loop, double fraction) const;

 private:
  bool Fire(const std::function<void()>& fn);
  void Locate(double local, int& completed, int& loop, double& fraction) const;

  double elapsed_ = 0;
  bool advancedOnce_ = false;
  int completedLoops_ = 0;
  int renderedLoop_ = 0;
  bool completeFired_ = false;
};

}  // namespace engine
