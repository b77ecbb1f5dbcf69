#pragma once

#include "game/board/logica.h"

namespace game {

// A brick that loses life and shows it, but never breaks.
class Logica24 : public Logica {
 public:
  void Initialize(int32_t type) override;
  void OnTrigger(engine::GameObject& other) override;
  void OnBreaked(engine::GameObject* collision) override;
};

}  // namespace game
