#pragma once

#include <cstdint>

#include "engine/core/handle.h"
#include "engine/core/vec2.h"
#include "game/board/logica.h"

namespace game {

class RayLine;

// An item that fires beams: every ball passing through it gives every other brick of its row,
// its column or both a one-point hit and flashes its beams; the first pass of the turn lays
// them across the board. Used, it leaves the board at the end of the turn; one that no ball
// touched and that reaches the bottom breaks by default.
class LogicaBeam : public Logica {
 public:
  void Initialize(int32_t type) override;
  void OnTrigger(engine::GameObject& other) override;
  bool OnCollision(int32_t life) override;

 protected:
  virtual bool across() const = 0;
  virtual bool vertical() const = 0;
  // Makes the item's beams.
  virtual void MakeBeams() = 0;
  // Lays the beams through world position `at` (first use of the turn).
  virtual void LayBeams(engine::Vec2 at) = 0;
  virtual void FlashBeams() = 0;
  // Sends the one-point hits for cell (x, y).
  virtual void Hit(int32_t x, int32_t y) = 0;

  // A beam copied from "efx_ui_buffray" into the brick's effect container; null (with an error
  // line) when the layout is missing or has no RayLine.
  engine::Handle<RayLine> NewBeam();
};

}  // namespace game
