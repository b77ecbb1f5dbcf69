/*
 * Links the device's pause and quit notices and the opening and closing of panels to the level and
 * the save store. Awake registers every callback with this object as the key, and OnDestroy
 * removes them by the same key. The level is reached only through three function members, so the
 * rules here hold no reference to a level screen.
 */
#include "game/screens/data_manager.h"

#include <chrono>

#include "engine/core/engine.h"
#include "engine/events/event_bus.h"
#include "engine/platform/device.h"
#include "engine/store/key_value_store.h"
#include "engine/ui/event_records.h"
#include "game/data/date_manager.h"
#include "game/data/save_manager.h"
#include "game/screens/level_screen_link.h"

namespace game {

void DataManager::Awake() {
  SingletonComponent<DataManager>::Awake();
  // A hook set before Awake is kept; only an empty one gets the default.
  if (!isLevelOnTop) isLevelOnTop = &LevelScreenLink::IsLevelOnTop;
  if (!isStageRunning) isStageRunning = &LevelScreenLink::IsStageRunning;
  if (!openPause) openPause = &LevelScreenLink::OpenPause;
  auto& device = engine().Get<engine::Device>();
  device.RegisterPause(this, [this](bool paused) { OnApplicationPause(paused); });
  device.RegisterQuit(this, [this] { OnApplicationQuit(); });
  auto& bus = engine().Get<engine::EventBus>();
  bus.Register<engine::GEventOnPanelOpen>(this,
                                          [this](engine::GEventOnPanelOpen&) { FoldSaves(); });
  bus.Register<engine::GEventOnPanelClose>(this,
                                           [this](engine::GEventOnPanelClose&) { FoldSaves(); });
  registered_ = true;
}

void DataManager::FoldSaves() {
  if (auto* store = engine().Find<engine::KeyValueStore>()) store->Checkpoint();
}

void DataManager::OnDestroy() {
  // Without a finished Awake, or on a second call, there is nothing to take back.
  if (!registered_) return;
  if (auto* device = engine().Find<engine::Device>()) device->Unregister(this);
  if (auto* bus = engine().Find<engine::EventBus>()) bus->UnregisterAll(this);
  registered_ = false;
}

void DataManager::OnApplicationPause(bool paused) {
  const LocalDateTime now = engine().Get<DateManager>().Now();
  if (paused) {
    backTime = now;
    FoldSaves();
    return;
  }
  // Only the minutes of the time away count: 1 h 1 min away reads as 1 minute.
  const auto away = std::chrono::duration_cast<std::chrono::minutes>(now - backTime).count();
  // 61 minutes away gives 1 and returns below; 125 gives 5 and pauses. A clock set back gives a
  // negative count, which returns too.
  const long long minutes = away % 60;
  if (minutes < kPauseMinutes) return;
  if (isLevelOnTop && isLevelOnTop() && openPause) openPause();
}

void DataManager::OnApplicationQuit() {
  if (isStageRunning && isStageRunning()) SaveManager::ClearBooseterLevel();
}

}  // namespace game
