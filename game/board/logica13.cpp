/*
 * Gives the item one beam, reached through a handle so that laying and flashing do nothing when it
 * is gone, and hits row y once, sparing column x.
 */
#include "game/board/logica13.h"

#include "engine/events/event_bus.h"
#include "game/board/board_events.h"
#include "game/board/ray_line.h"

namespace game {

void Logica13::MakeBeams() {
  line = NewBeam();
}

void Logica13::LayBeams(engine::Vec2 at) {
  if (RayLine* l = line.Get()) l->CreatRayLineWidth(at, false);
}

void Logica13::FlashBeams() {
  if (RayLine* l = line.Get()) l->DoAnim();
}

void Logica13::Hit(int32_t x, int32_t y) {
  engine::EventBus::Of().Send(OnAcrossEvent{x, y, false});
}

}  // namespace game
