/*
 * Renders one tween by position. Advance adds frame time and calls Goto, which reads the start
 * values once, uses Locate to split the position into loop and fraction, applies the eased
 * progress and fires the callbacks that fall due. A parent sequence calls Goto directly and may
 * move backwards. Callbacks can end the tween, so IsStopped() is tested before work goes on after
 * one.
 */
#include "engine/tween/tween_core.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {
// Slack for positions summed from float frame deltas: 60 frames of 1/60 s must end a 1 s
// tween in frame 60, not 61.
constexpr double kEps = 1e-5;
}  // namespace

bool TweenCore::Targets(ObjectId t) const {
  return hasTarget && target.id() == t;
}

int TweenCore::EffectiveLoops() const {
  if (loops < 0) return nested ? 1 : -1;
  if (loops == 0) return 1;
  return loops;
}

double TweenCore::FullDuration() const {
  int n = EffectiveLoops();
  if (n < 0) return std::numeric_limits<double>::infinity();
  return delay + LoopDuration() * n;
}

float TweenCore::Progress(int loop, double fraction) const {
  if (loopType == LoopType::Yoyo && loop % 2 == 1) fraction = 1 - fraction;
  return EaseValue(ease, static_cast<float>(fraction));
}

void TweenCore::Locate(double local, int& completed, int& loop, double& fraction) const {
  int n = EffectiveLoops();
  double d = LoopDuration();
  if (d <= kEps) {
    // A zero-length tween finishes at once (an infinite one plays as a single loop).
    completed = n < 0 ? 1 : n;
    loop = completed - 1;
    fraction = 1;
    return;
  }
  // With d = 1 and enough loops, local 2.5 gives 2 completed loops and a fraction of 0.5.
  completed = static_cast<int>(std::floor((local + kEps) / d));
  if (n >= 0 && completed >= n) {
    completed = n;
    loop = n - 1;
    fraction = 1;
    return;
  }
  loop = completed;
  // The slack can count a loop that `local` has not quite finished, which makes the difference
  // negative: local 0.999995 with d = 1 gives 1 completed, and max() turns the fraction into 0.
  fraction = std::max(0.0, (local - completed * d) / d);
}

bool TweenCore::Fire(const std::function<void()>& fn) {
  if (fn) fn();
  return !IsStopped();
}

void TweenCore::Goto(double t) {
  if (IsStopped()) return;
  if (t < delay - kEps) {
    // A tween already started is being rewound by its sequence, so it goes on to show its start
    // value instead of returning.
    if (!started) return;
    t = delay;
  }
  if (!started) {
    started = true;
    ReadStart();
    if (!Fire(onStart)) return;
  }
  int completed = 0, loop = 0;
  double fraction = 0;
  Locate(t - delay, completed, loop, fraction);
  // A long step can cross several loops; each crossing is played in turn, so a sequence replays
  // its children for every loop.
  while (renderedLoop_ < loop) {
    CrossLoop(renderedLoop_);
    ++renderedLoop_;
    if (IsStopped()) return;
  }
  renderedLoop_ = loop;
  Apply(Progress(loop, fraction));
  if (!Fire(onUpdate)) return;
  for (; completedLoops_ < completed; ++completedLoops_) {
    if (!Fire(onStepComplete)) return;
  }
  // Lowers the count after a move backwards, so replayed loops fire OnStepComplete again;
  // completeFired_ is cleared below for the same reason.
  completedLoops_ = completed;
  int n = EffectiveLoops();
  if (n >= 0 && completed >= n) {
    if (!completeFired_) {
      completeFired_ = true;
      Fire(onComplete);
    }
  } else {
    completeFired_ = false;
  }
}

bool TweenCore::Advance(double dt) {
  if (IsStopped()) return false;
  // The first call passes even with dt 0, so a tween without delay starts at time scale 0; later
  // zero steps would only repeat OnUpdate.
  if (dt <= 0 && advancedOnce_) return true;
  advancedOnce_ = true;
  elapsed_ += dt;
  Goto(elapsed_);
  if (IsStopped()) return false;
  return IsInfinite() || elapsed_ < FullDuration() - kEps;
}

void TweenCore::Complete() {
  if (IsStopped()) return;
  if (!IsInfinite()) {
    elapsed_ = FullDuration();
    Goto(elapsed_);
    return;
  }
  // Infinite loops have no end: finish the loop being played.
  if (!started) Goto(delay);
  if (IsStopped()) return;
  // Progress() mirrors odd yoyo loops, so finishing one of those ends on the start value.
  Apply(Progress(renderedLoop_, 1.0));
  if (!Fire(onUpdate)) return;
  Fire(onComplete);
}

void TweenCore::Finish() {
  if (dead) return;
  bool silent = TargetLost();
  // Set before the callback runs, so a Kill from inside OnKill finds no live tween and cannot
  // recurse.
  dead = true;
  if (!silent && onKill) {
    auto fn = std::move(onKill);
    fn();
  }
}

}  // namespace engine
