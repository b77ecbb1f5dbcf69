/*
 * Links one object's animator to the callback registry. Awake subscribes to the animator's events,
 * matching ones go to the registry under `instanceID`, and OnDestroy ends both the subscription
 * and the registry entry.
 */
#include "game/level/animator_over_call.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/fx/animation_clip.h"
#include "engine/fx/animator.h"
#include "game/level/animator_over_call_mgr.h"

namespace game {

void AnimatorOverCall::Awake() {
  auto* animator = gameObject().GetComponent<engine::Animator>();
  if (!animator) return;
  // The lambda reads `instanceID` only when an event fires, so the id may be assigned after Awake.
  listener_ = animator->AddEventListener([this](const engine::AnimationEvent& event) {
    if (event.functionName == AnimatorOverCallMgr::kEventName) OverCall();
  });
}

void AnimatorOverCall::OverCall() {
  if (auto* registry = engine().Find<AnimatorOverCallMgr>()) registry->HandleEvent(instanceID);
}

void AnimatorOverCall::OnDestroy() {
  if (auto* animator = gameObject().GetComponent<engine::Animator>(); animator && listener_) {
    animator->RemoveEventListener(listener_);
  }
  if (auto* registry = engine().Find<AnimatorOverCallMgr>())
    registry->RemoveHandleEvent(instanceID);
}

}  // namespace game
