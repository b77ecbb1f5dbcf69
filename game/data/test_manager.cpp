/*
 * Stores the log switch and passes it on to the engine's log.
 */
#include "game/data/test_manager.h"

#include "engine/core/log.h"

namespace game {

void TestManager::ShowLog(bool on) {
  showLog = on;
  ShowLogCheck();
}

void TestManager::ShowLogCheck() {
  engine::Log::SetEnabled(showLog);
}

}  // namespace game
