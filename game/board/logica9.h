#pragma once

#include "game/board/logica_blast.h"

namespace game {

// The bomb brick: breaking it breaks every brick within one cell of it, diagonals included.
class Logica9 : public LogicaBlast {
 protected:
  Look look() const override;
  void Blast(int32_t x, int32_t y) override;
};

}  // namespace game
