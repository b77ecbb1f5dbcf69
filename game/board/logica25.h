#pragma once

#include "game/board/logica.h"

namespace game {

// A brick that neither loses life nor breaks.
class Logica25 : public Logica {
 public:
  void Initialize(int32_t type) override;
  void OnTrigger(engine::GameObject& other) override;
  bool OnCollision(int32_t life) override;
  void OnBreaked(engine::GameObject* collision) override;
};

}  // namespace game
