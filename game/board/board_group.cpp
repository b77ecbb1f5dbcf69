/*
 * Turns break events into score and then checks the shared records for the end of the stage. Start
 * links the host and subscribes; OnDestroy unsubscribes. A break is scored before the win check,
 * so the last brick's points are in when the game-over event goes out.
 */
#include "game/board/board_group.h"

#include "engine/core/game_object.h"
#include "engine/events/event_bus.h"
#include "game/board/board_events.h"
#include "game/board/board_host.h"

namespace game {

void BoardGroup::Start() {
  if (!panelGame) {
    for (engine::GameObject* o = &gameObject(); o && !panelGame; o = o->parent()) {
      for (std::size_t i = 0; i < o->componentCount() && !panelGame; ++i) {
        panelGame = dynamic_cast<BoardHost*>(o->component(i));
      }
    }
  }
  if (!registered_) {
    engine::EventBus::Of().Register<OnBlockBreakEvent>(
        this, [this](OnBlockBreakEvent& e) { OnBlockBreak(e); });
    registered_ = true;
  }
}

void BoardGroup::OnDestroy() {
  if (registered_) engine::EventBus::Of().UnregisterAll(this);
  registered_ = false;
}

void BoardGroup::OnBlockBreak(OnBlockBreakEvent& /*breaked*/) {
  if (panelGame) {
    panelGame->AddBreakScore();
    panelGame->RefreshScore();
  }
  if (AllBreaked()) engine::EventBus::Of().Send(OnGameOverEvent{true, AllShowBreaked()});
}

// Relies on isDestory being set before the break event is sent, as DefaultBreak does through
// RecycleBlock. Items are skipped, so an empty list or one of items only counts as broken.
bool BoardGroup::AllBreaked() const {
  for (const std::shared_ptr<BlockData>& b : *blocks) {
    if (b->blockType < 2 && !b->isDestory) return false;
  }
  return true;
}

bool BoardGroup::AllShowBreaked() const {
  for (const std::shared_ptr<BlockData>& b : *blocks) {
    if (b->blockType <= 1 && b->inCreated && !b->isDestory) return false;
  }
  return true;
}

}  // namespace game
