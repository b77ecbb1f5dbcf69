/*
 * Supplies the bomb variant of a blast brick: cross is false, so both arm flags are ignored.
 */
#include "game/board/logica9.h"

#include "engine/events/event_bus.h"
#include "game/board/board_events.h"

namespace game {

LogicaBlast::Look Logica9::look() const {
  return {"efx_ui_blockboom", false, false, false, "efx_game_blockbomd", true, "bomb"};
}

void Logica9::Blast(int32_t x, int32_t y) {
  engine::EventBus::Of().Send(OnBombEvent{x, y, true});
}

}  // namespace game
