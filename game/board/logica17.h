#pragma once

#include "game/board/logica.h"

namespace game {

// The scatter item: every ball passing through it during its turn flies off in a new random
// direction. Used, it leaves the board at the end of the turn.
class Logica17 : public Logica {
 public:
  void Initialize(int32_t type) override;
  void OnTrigger(engine::GameObject& other) override;
  bool OnCollision(int32_t life) override;
};

}  // namespace game
