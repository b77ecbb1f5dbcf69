#pragma once

#include "game/board/logica_blast.h"

namespace game {

// The row blast brick: breaking it breaks every other brick of its row.
class Logica6 : public LogicaBlast {
 protected:
  Look look() const override;
  void Blast(int32_t x, int32_t y) override;
};

}  // namespace game
