#pragma once

#include "game/board/logica_blast.h"

namespace game {

// The column blast brick: breaking it breaks every other brick of its column.
class Logica7 : public LogicaBlast {
 protected:
  Look look() const override;
  void Blast(int32_t x, int32_t y) override;
};

}  // namespace game
