/*
 * Supplies the row variant of a blast brick: horizontal glyph arms only, and an across event for
 * its cell.
 */
#include "game/board/logica6.h"

#include "engine/events/event_bus.h"
#include "game/board/board_events.h"

namespace game {

LogicaBlast::Look Logica6::look() const {
  return {"efx_ui_blockcross", true, true, false, "efx_game_fireacross", false, "remove"};
}

void Logica6::Blast(int32_t x, int32_t y) {
  engine::EventBus::Of().Send(OnAcrossEvent{x, y, true});
}

}  // namespace game
