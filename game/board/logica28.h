#pragma once

#include "engine/core/handle.h"
#include "game/board/logica.h"

namespace engine {
class GameObject;
}

namespace game {

// An inert item with two effects: nothing uses it up, so it stays to the end of the level,
// counting neither for winning nor for losing. Its effects and its changes to the life
// number go with the brick when it is given back.
class Logica28 : public Logica {
 public:
  static constexpr const char* kNormalEfx = "ball/eff_hx_demon_001";
  static constexpr const char* kEatEfx = "ball/eff_hx_demon_002";

  engine::Handle<engine::GameObject> norml;
  engine::Handle<engine::GameObject> eat;  // hidden

  void Initialize(int32_t type) override;
  void OnBreaked(engine::GameObject* collision) override;
};

}  // namespace game
