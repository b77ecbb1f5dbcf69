#pragma once

#include <cstdint>
#include <functional>

#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/tween/ease.h"

namespace engine {

class TweenCore;

// How a tween repeats: Restart jumps back to the start each loop, Yoyo plays every second loop
// backwards.
enum class LoopType { Restart, Yoyo };

// The common part of Tween and Sequence: a weak, copyable reference to a running tween.
//
// Tweens are owned by the TweenManager; a reference outlives its tween safely: once the tween
// is done, killed, or its target is gone, every call is a no-op and IsActive() is false.
class TweenRef {
 public:
  TweenRef() = default;
  std::uint64_t id() const { return id_; }

  // True while the tween exists (waiting for its delay, playing or paused).
  bool IsActive() const;
  // True while it exists and is not paused.
  bool IsPlaying() const;
  // Length of one loop, without the delay (a sequence: its whole timeline).
  float Duration() const;
  // Stops the tween now. With `complete`, it first jumps to its end (start values are read
  // if it had not started), calls OnComplete, then OnKill; otherwise only OnKill runs.
  // WARNING: killing a tween that sits inside a sequence only stops it from applying.
  void Kill(bool complete = false);
  void Pause();
  void Play();

 protected:
  explicit TweenRef(std::uint64_t id) : id_(id) {}
  // The live tween, or null.
  TweenCore* Core() const;

  void DoSetEase(Ease ease);
  void DoSetLoops(int loops, LoopType type);
  void DoSetDelay(float seconds);
  void DoSetUpdate(bool unscaled);
  void DoSetTarget(Handle<Object> target);
  void DoOnStart(std::function<void()> fn);
  void DoOnUpdate(std::function<void()> fn);
  void DoOnStepComplete(std::function<void()> fn);
  void DoOnComplete(std::function<void()> fn);
  void DoOnKill(std::function<void()> fn);

  std::uint64_t id_ = 0;

  friend class TweenManager;
};

// Fluent settings shared by tweens and sequences; each returns the reference for chaining.
// Settings take effect at once, also on a tween that is already playing, but a tween inside a
// sequence should be configured before it is appended.
template <class Self>
class TweenSettings : public TweenRef {
 public:
  using TweenRef::TweenRef;

  // The curve applied to each loop's progress (a sequence: to its whole timeline).
  // Defaults: OutQuad for tweens, Linear for sequences.
  Self& SetEase(Ease ease) {
    DoSetEase(ease);
    return self();
  }
  // Plays `loops` times in all (-1: forever; 0 counts as 1).
  Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
    DoSetLoops(loops, type);
    return self();
  }
  // Waits `seconds` before starting; start values are read when the delay is over.
  Self& SetDelay(float seconds) {
    DoSetDelay(seconds);
    return self();
  }
  // With `unscaled`, runs on real time (also at time scale 0).
  Self& SetUpdate(bool unscaled) {
    DoSetUpdate(unscaled);
    return self();
  }
  // Binds the tween to an object: it dies silently (no callbacks) once that object is gone.
  Self& SetTarget(Handle<Object> target) {
    DoSetTarget(target);
    return self();
  }
  // Once, when the delay is over and the start values have been read.
  Self& OnStart(std::function<void()> fn) {
    DoOnStart(std::move(fn));
    return self();
  }
  // Every frame the tween applied a value, after applying it.
  Self& OnUpdate(std::function<void()> fn) {
    DoOnUpdate(std::move(fn));
    return self();
  }
  // At the end of each loop (before OnComplete on the last one).
  Self& OnStepComplete(std::function<void()> fn) {
    DoOnStepComplete(std::move(fn));
    return self();
  }
  // When the last loop ends (never for infinite loops unless killed with complete).
  Self& OnComplete(std::function<void()> fn) {
    DoOnComplete(std::move(fn));
    return self();
  }
  // When the tween goes for any reason but the loss of its target; last of its callbacks.
  Self& OnKill(std::function<void()> fn) {
    DoOnKill(std::move(fn));
    return self();
  }

 private:
  Self& self() { return static_cast<Self&>(*this); }
};

// A reference to one value tween (a move, a scale, a float...). Made by TweenManager or the
// helpers of transform_tweens.h.
class Tween : public TweenSettings<Tween> {
 public:
  Tween() = default;

 private:
  explicit Tween(std::uint64_t id) : TweenSettings<Tween>(id) {}
  friend class TweenManager;
};

}  // namespace engine
