#pragma once

#include "game/level/animator_call_element.h"

namespace engine {
class Animator;
}

namespace game {

// Entry points for end-of-clip callbacks on an animator (see AnimatorOverCallMgr).
struct AnimatorExtend {
  // `action` runs at every clip end with the layer and the state's short-name hash.
  static void AddOverCall(engine::Animator& animater, const AnimatorStateAction& action);
  // Forgets it; nothing happens when the animator was never registered.
  static void RemoveOverCall(engine::Animator& animater, const AnimatorStateAction& action);
};

}  // namespace game
