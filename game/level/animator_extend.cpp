/*
 * Hands both calls to the current engine's AnimatorOverCallMgr; the action type selects its
 * lasting-callback overloads, so nothing registered here is one-shot.
 */
#include "game/level/animator_extend.h"

#include "game/level/animator_over_call_mgr.h"

namespace game {

void AnimatorExtend::AddOverCall(engine::Animator& animater, const AnimatorStateAction& action) {
  AnimatorOverCallMgr::I().AddListener(animater, action);
}

void AnimatorExtend::RemoveOverCall(engine::Animator& animater, const AnimatorStateAction& action) {
  AnimatorOverCallMgr::I().RemoveListener(animater, action);
}

}  // namespace game
