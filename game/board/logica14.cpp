/*
 * Gives a beam item one line, laid vertically through the item, and sends its hits as a single
 * vertical event for the item's cell.
 */
#include "game/board/logica14.h"

#include "engine/events/event_bus.h"
#include "game/board/board_events.h"
#include "game/board/ray_line.h"

namespace game {

void Logica14::MakeBeams() {
  line = NewBeam();
}

void Logica14::LayBeams(engine::Vec2 at) {
  if (RayLine* l = line.Get()) l->CreatRayLineWidth(at, true);
}

void Logica14::FlashBeams() {
  if (RayLine* l = line.Get()) l->DoAnim();
}

void Logica14::Hit(int32_t x, int32_t y) {
  engine::EventBus::Of().Send(OnVerticalEvent{x, y, false});
}

}  // namespace game
