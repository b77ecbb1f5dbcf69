/*
 * Supplies the cross variant of a blast brick: all four glyph arms, and one event covering both
 * directions.
 */
#include "game/board/logica8.h"

#include "engine/events/event_bus.h"
#include "game/board/board_events.h"

namespace game {

LogicaBlast::Look Logica8::look() const {
  return {"efx_ui_blockcross", true, true, true, "efx_game_firecross", false, "remove"};
}

void Logica8::Blast(int32_t x, int32_t y) {
  engine::EventBus::Of().Send(OnCrossEvent{x, y, true});
}

}  // namespace game
