#include "game/data/date_manager.h"

#include "engine/core/log.h"
#include "game/data/save_manager.h"

namespace game {

void DateManager::Init() {
  InitDate();
}

void DateManager::InitDate() {
  SaveManager::AddLaunchTime(1);
  engine::Log::Info("Launch time:", SaveManager::GetLaunchTime());
  const LocalDateTime now = Now();
  if (now < SaveManager::GetLastLaunchDate()) {
    // The clock went back past the mark: count the day from now, as if it had been counted
    // at this moment, so a wrong clock costs at most one day.
    engine::Log::Info("Old Day");
    SaveManager::SetLastLaunchDate(now);
    return;
  }
  if (now - SaveManager::GetLastLaunchDate() < std::chrono::hours(24)) {
    engine::Log::Info("Old Day");
    return;
  }
  SaveManager::AddLaunchDay(1);
  engine::Log::Info("New Day");
  SaveManager::SetLastLaunchDate(now);
  SaveManager::SetLuckyDailyTime(0);
}

}  // namespace game
