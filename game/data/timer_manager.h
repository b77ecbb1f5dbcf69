#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine_system.h"
#include "game/data/data_events.h"
#include "game/data/timer_state.h"

namespace engine {
class Engine;
}

namespace game {

// Runs the named countdowns of the player record, once a frame after Update.
//
// Until initTimer() it works on a list of its own; after it, on the record's timer list
// itself, so every save of the record writes the timers as they stand. A timer that ends
// leaves the list (and the record is saved) before its end record is sent. One per engine:
// engine.Get<TimerManager>().
class TimerManager : public engine::EngineSystem {
 public:
  explicit TimerManager(engine::Engine& engine);
  ~TimerManager() override;

  // Runs before the other systems at shutdown, so the timers are saved while the store is up.
  int order() const override { return -100; }

  // Takes the record's timer list (SaveManager::GetTimer()).
  void initTimer();
  // Starts a real-time countdown unless one with `key` runs (a running one is left as it is).
  void StarTimer(const std::string& key, float seconds);
  // Appends a one-shot countdown (whatever `loop` says) and saves the timers.
  TimerState& CreateTimer(const std::string& key, float seconds, bool ignoreTimeScale, bool loop);
  // Removes the countdown `key` without announcing it, and saves. Nothing when none runs.
  void EndTimer(const std::string& key);
  bool HaveTimer(const std::string& key);
  // The seconds left on the countdown `key`; nothing when it does not run.
  std::optional<float> SecondsLeft(const std::string& key);
  // End handler: "BOOSTER" ends the win streak; other keys are ignored.
  void TimerEnd(TimerEndEvent& record);

  std::vector<TimerState>& timerList();

  void OnLateFrame() override;
  void OnShutdown() override;

 private:
  std::size_t NextIndex(const void* identity, std::size_t index);

  engine::Engine& engine_;
  std::vector<TimerState> ownList_;
  bool linked_ = false;
  bool registered_ = false;
};

}  // namespace game
