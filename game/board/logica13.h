#pragma once

#include "engine/core/handle.h"
#include "game/board/logica_beam.h"

namespace game {

// The row beam item: its beam runs along its row.
class Logica13 : public LogicaBeam {
 public:
  engine::Handle<RayLine> line;

 protected:
  bool across() const override { return true; }
  bool vertical() const override { return false; }
  void MakeBeams() override;
  void LayBeams(engine::Vec2 at) override;
  void FlashBeams() override;
  void Hit(int32_t x, int32_t y) override;
};

}  // namespace game
