#include "game/data/timer_manager.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/events/event_bus.h"
#include "game/data/save_flags.h"
#include "game/data/save_manager.h"
#include "game/data/status_manager.h"

namespace game {

TimerManager::TimerManager(engine::Engine& engine) : engine_(engine) {
  engine_.Get<engine::EventBus>().Register<TimerEndEvent>(
      this, [this](TimerEndEvent& e) { TimerEnd(e); });
  registered_ = true;
}

TimerManager::~TimerManager() {
  if (registered_) {
    if (auto* bus = engine_.Find<engine::EventBus>()) bus->UnregisterAll(this);
  }
}

std::vector<TimerState>& TimerManager::timerList() {
  return linked_ ? SaveManager::GetTimer() : ownList_;
}

void TimerManager::initTimer() {
  ownList_.clear();
  // Before the record is loaded there is no list to share: keep working on our own.
  linked_ = engine_.Get<StatusManager>().inited;
  if (!linked_) SaveManager::GetTimer();  // logs that the record is not loaded
}

void TimerManager::StarTimer(const std::string& key, float seconds) {
  if (!HaveTimer(key)) CreateTimer(key, seconds, true, false);
}

TimerState& TimerManager::CreateTimer(const std::string& key, float seconds, bool ignoreTimeScale,
                                      bool loop) {
  (void)loop;  // every countdown is one-shot
  auto& list = timerList();
  list.emplace_back(key, seconds, ignoreTimeScale);
  SaveManager::SaveTimers(list);
  return timerList().back();
}

void TimerManager::EndTimer(const std::string& key) {
  auto& list = timerList();
  auto it = std::find_if(list.begin(), list.end(),
                         [&](const TimerState& t) { return t.timerKey == key; });
  if (it == list.end()) return;
  list.erase(it);
  SaveManager::SaveTimers(list);
}

bool TimerManager::HaveTimer(const std::string& key) {
  const auto& list = timerList();
  return std::any_of(list.begin(), list.end(),
                     [&](const TimerState& t) { return t.timerKey == key; });
}

std::optional<float> TimerManager::SecondsLeft(const std::string& key) {
  for (const TimerState& t : timerList()) {
    if (t.timerKey == key) return t.delayTime;
  }
  return std::nullopt;
}

void TimerManager::TimerEnd(TimerEndEvent& record) {
  if (record.key == TimerConfig::BOOSTER) SaveManager::ClearBooseterLevel();
}

void TimerManager::OnLateFrame() {
  const engine::Time& time = engine_.time();
  const float realNow = static_cast<float>(time.realtimeSinceStartup());
  const float scaledDelta = time.deltaTime();
  std::size_t i = 0;
  while (i < timerList().size()) {
    TimerState& timer = timerList()[i];
    const void* identity = timer.identity();
    timer.UpdateTime(timer.ignoreTimeScale() ? realNow : scaledDelta);
    i = NextIndex(identity, i);
  }
}

// Handlers may end or start timers during a tick; find where the ticked timer went.
std::size_t TimerManager::NextIndex(const void* identity, std::size_t index) {
  auto& list = timerList();
  if (index < list.size() && list[index].identity() == identity) return index + 1;
  for (std::size_t j = 0; j < list.size(); ++j) {
    if (list[j].identity() == identity) return j + 1;
  }
  return index;  // it left the list: the next one moved into its place
}

void TimerManager::OnShutdown() {
  // Unlinked, our list is not the record's: saving it would replace the saved timers.
  if (linked_) SaveManager::SaveTimers(timerList());
  if (auto* bus = engine_.Find<engine::EventBus>()) bus->UnregisterAll(this);
  registered_ = false;
}

}  // namespace game
