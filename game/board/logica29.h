#pragma once

#include "game/board/logica.h"

namespace game {

// A brick whose number stays hidden; it loses life and breaks with score like any other.
class Logica29 : public Logica {
 public:
  bool hit = false;  // a ball has touched it

  void Initialize(int32_t type) override;
  void OnTrigger(engine::GameObject& other) override;
};

}  // namespace game
