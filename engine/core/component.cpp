/*
 * Links a component to its owner's scene, which supplies the engine, the live list and the routine
 * runner. The accessors and the stop calls need an owner; the enabling and starting calls check
 * for one.
 */
#include "engine/core/component.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace engine {

RectTransform& Component::transform() const {
  return owner_->transform();
}
Engine& Component::engine() const {
  return owner_->scene().engine();
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroying_ && owner_ && owner_->activeInHierarchy();
}

// On an inactive object just the flag and the scene's list are updated, with no callback from
// here.
void Component::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  if (owner_) owner_->scene().SetLive(*this, on && owner_->activeInHierarchy());
  if (!owner_ || !owner_->activeInHierarchy() || destroying_) return;
  if (on && !enabledNotified_) {
    // Set before the call, so an OnEnable that disables the component again still gets its
    // OnDisable.
    enabledNotified_ = true;
    OnEnable();
  } else if (!on && enabledNotified_) {
    enabledNotified_ = false;
    OnDisable();
  }
}

RoutineId Component::StartRoutine(Routine routine) {
  // Unity-style rule: an inactive object cannot start routines.
  if (!owner_ || !owner_->activeInHierarchy() || destroying_) return 0;
  return owner_->scene().routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineId id) {
  owner_->scene().routines().Stop(id);
}
void Component::StopAllRoutines() {
  owner_->scene().routines().StopAll(*this);
}

namespace {
// The parameters are kept in the coroutine's frame, so `fn` lives through the wait.
Routine DelayRoutine(double seconds, bool unscaled, std::function<void()> fn) {
  if (unscaled) {
    co_await WaitForSecondsRealtime(seconds);
  } else {
    co_await WaitForSeconds(seconds);
  }
  fn();
}
}  // namespace

// If the routine cannot start, this returns 0 and `fn` is not run.
RoutineId Component::DelayCall(double seconds, std::function<void()> fn, bool unscaled) {
  return StartRoutine(DelayRoutine(seconds, unscaled, std::move(fn)));
}

}  // namespace engine
