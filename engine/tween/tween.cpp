/*
 * Turns calls on a weak tween reference into changes of the live TweenCore. Each call resolves the
 * id afresh through Core() and does nothing, or returns false or 0, when that gives null. Setters
 * only store values in the core; playback picks them up the next time it uses them.
 */
#include "engine/tween/tween.h"

#include "engine/tween/tween_core.h"
#include "engine/tween/tween_manager.h"

namespace engine {

TweenCore* TweenRef::Core() const {
  // Ids start at 1, so 0 marks a default-made reference. Find() is used rather than Of() because a
  // reference may outlive the engine.
  if (id_ == 0) return nullptr;
  TweenManager* manager = TweenManager::Find();
  return manager ? manager->Lookup(id_) : nullptr;
}

bool TweenRef::IsActive() const {
  return Core() != nullptr;
}

bool TweenRef::IsPlaying() const {
  TweenCore* c = Core();
  return c && !c->paused;
}

float TweenRef::Duration() const {
  TweenCore* c = Core();
  return c ? static_cast<float>(c->LoopDuration()) : 0.0f;
}

void TweenRef::Kill(bool complete) {
  if (TweenCore* c = Core()) TweenManager::Of().Kill(*c, complete);
}

void TweenRef::Pause() {
  if (TweenCore* c = Core()) c->paused = true;
}

void TweenRef::Play() {
  if (TweenCore* c = Core()) c->paused = false;
}

void TweenRef::DoSetEase(Ease ease) {
  if (TweenCore* c = Core()) c->ease = ease;
}

void TweenRef::DoSetLoops(int loops, LoopType type) {
  if (TweenCore* c = Core()) {
    // Stored as given; EffectiveLoops() reads 0 as 1 and a negative count as endless, or as 1 when
    // nested.
    c->loops = loops;
    c->loopType = type;
  }
}

void TweenRef::DoSetDelay(float seconds) {
  if (TweenCore* c = Core()) c->delay = seconds > 0 ? seconds : 0;
}

void TweenRef::DoSetUpdate(bool unscaled) {
  if (TweenCore* c = Core()) c->unscaled = unscaled;
}

void TweenRef::DoSetTarget(Handle<Object> target) {
  if (TweenCore* c = Core()) {
    c->target = target;
    // A null handle unbinds the tween. The flag stays set when a bound object later goes, which is
    // how TargetLost() tells the two apart.
    c->hasTarget = target.id().generation != 0;
  }
}

void TweenRef::DoOnStart(std::function<void()> fn) {
  if (TweenCore* c = Core()) c->onStart = std::move(fn);
}

void TweenRef::DoOnUpdate(std::function<void()> fn) {
  if (TweenCore* c = Core()) c->onUpdate = std::move(fn);
}

void TweenRef::DoOnStepComplete(std::function<void()> fn) {
  if (TweenCore* c = Core()) c->onStepComplete = std::move(fn);
}

void TweenRef::DoOnComplete(std::function<void()> fn) {
  if (TweenCore* c = Core()) c->onComplete = std::move(fn);
}

void TweenRef::DoOnKill(std::function<void()> fn) {
  if (TweenCore* c = Core()) c->onKill = std::move(fn);
}

}  // namespace engine
