#pragma once

#include "game/board/logica.h"

namespace game {

// The fixed brick: the board moving down leaves it (and what rests on it) in place; it
// breaks without a break effect.
class Logica10 : public Logica {
 public:
  void Initialize(int32_t type) override;
};

}  // namespace game
