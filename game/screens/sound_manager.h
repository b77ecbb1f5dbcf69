#pragma once

#include "game/data/singleton_component.h"

namespace game {

// Plays the click sound for every button pressed on any panel.
class SoundManager : public SingletonComponent<SoundManager> {
 public:
  static constexpr const char* kClickSound = "click";

  void Start() override;
  void OnDestroy() override;

 private:
  bool registered_ = false;
};

}  // namespace game
