#pragma once

#include "engine/core/handle.h"
#include "game/board/logica_beam.h"

namespace game {

// The cross beam item: one beam across the board along its row and one down its column.
class Logica15 : public LogicaBeam {
 public:
  engine::Handle<RayLine> lineAcross;
  engine::Handle<RayLine> lineVertical;

 protected:
  bool across() const override { return true; }
  bool vertical() const override { return true; }
  void MakeBeams() override;
  void LayBeams(engine::Vec2 at) override;
  void FlashBeams() override;
  void Hit(int32_t x, int32_t y) override;
};

}  // namespace game
