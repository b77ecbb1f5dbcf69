/*
 * Supplies the column variant of a blast brick: vertical glyph arms only, and a vertical event for
 * its cell.
 */
#include "game/board/logica7.h"

#include "engine/events/event_bus.h"
#include "game/board/board_events.h"

namespace game {

LogicaBlast::Look Logica7::look() const {
  return {"efx_ui_blockcross", true, false, true, "efx_game_firevertical", false, "remove"};
}

void Logica7::Blast(int32_t x, int32_t y) {
  engine::EventBus::Of().Send(OnVerticalEvent{x, y, true});
}

}  // namespace game
