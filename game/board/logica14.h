#pragma once

#include "engine/core/handle.h"
#include "game/board/logica_beam.h"

namespace game {

// The column beam item: its beam runs down its column.
class Logica14 : public LogicaBeam {
 public:
  engine::Handle<RayLine> line;

 protected:
  bool across() const override { return false; }
  bool vertical() const override { return true; }
  void MakeBeams() override;
  void LayBeams(engine::Vec2 at) override;
  void FlashBeams() override;
  void Hit(int32_t x, int32_t y) override;
};

}  // namespace game
