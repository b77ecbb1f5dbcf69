/*
 * Initialises the managers one after another within a single Start call, with no waiting between
 * the steps.
 */
#include "game/screens/tester.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/board/board_manager.h"
#include "game/board/particle_manager.h"
#include "game/data/language_manager.h"
#include "game/data/save_manager.h"
#include "game/data/status_manager.h"
#include "game/data/template_manager.h"
#include "game/data/timer_manager.h"

namespace game {

void Tester::Start() {
  SaveManager::Status().InitData();
  // A returned problem means failure; it is only logged, and the steps below still run.
  if (auto problem = TemplateManager::Instance().LoadAllDatas()) {
    engine::Log::Error("Tester: the tables cannot be read: ", problem->ToString());
  }
  LanguageManager::Instance().InitText();
  ParticleManager::Instance().Init();
  BoardManager::Instance().Init();
  engine().Get<TimerManager>().initTimer();
}

}  // namespace game
