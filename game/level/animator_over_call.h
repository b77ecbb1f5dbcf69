#pragma once

#include <string>

#include "engine/core/component.h"

namespace game {

// The relay on an animated object: it hears the animator's "OverCall" end events and hands
// them to AnimatorOverCallMgr under `instanceID`. When it goes, so do the callbacks.
class AnimatorOverCall : public engine::Component {
 public:
  std::string instanceID;

  // An end event fired.
  void OverCall();

  void Awake() override;
  void OnDestroy() override;

 private:
  int listener_ = 0;
};

}  // namespace game
