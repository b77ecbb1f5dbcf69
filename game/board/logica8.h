#pragma once

#include "game/board/logica_blast.h"

namespace game {

// The cross blast brick: breaking it breaks every brick of its row and of its column.
class Logica8 : public LogicaBlast {
 protected:
  Look look() const override;
  void Blast(int32_t x, int32_t y) override;
};

}  // namespace game
