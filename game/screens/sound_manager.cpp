/*
 * Turns button click events from the bus into one sound, between Start and OnDestroy.
 */
#include "game/screens/sound_manager.h"

#include "engine/audio/sound_player.h"
#include "engine/core/engine.h"
#include "engine/events/event_bus.h"
#include "engine/ui/event_records.h"

namespace game {

void SoundManager::Start() {
  registered_ = true;
  engine::EventBus::Of().Register<engine::GEventButtonClick>(
      this, [this](engine::GEventButtonClick&) {
        engine().Get<engine::SoundPlayer>().PlaySound(kClickSound);
      });
}

void SoundManager::OnDestroy() {
  // OnDestroy can come without Start, so the flag pairs the removal with a registration.
  if (registered_) engine::EventBus::Of().Unregister<engine::GEventButtonClick>(this);
  registered_ = false;
}

}  // namespace game
