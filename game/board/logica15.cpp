/*
 * Gives a beam item two lines with separate handles, so if one could not be made the other still
 * lays and flashes.
 */
#include "game/board/logica15.h"

#include "engine/events/event_bus.h"
#include "game/board/board_events.h"
#include "game/board/ray_line.h"

namespace game {

void Logica15::MakeBeams() {
  lineAcross = NewBeam();
  lineVertical = NewBeam();
}

void Logica15::LayBeams(engine::Vec2 at) {
  // The flag sets the direction: false lays the row's line, true the column's.
  if (RayLine* l = lineAcross.Get()) l->CreatRayLineWidth(at, false);
  if (RayLine* l = lineVertical.Get()) l->CreatRayLineWidth(at, true);
}

void Logica15::FlashBeams() {
  if (RayLine* l = lineAcross.Get()) l->DoAnim();
  if (RayLine* l = lineVertical.Get()) l->DoAnim();
}

void Logica15::Hit(int32_t x, int32_t y) {
  engine::EventBus::Of().Send(OnCrossEvent{x, y, false});
}

}  // namespace game
