#pragma once

#include <functional>

#include "engine/core/engine_system.h"
#include "game/data/game_datas.h"

namespace engine {
class Engine;
}

namespace game {

// Counts application starts and decides, once per start, whether a new day has begun: a start
// at least 24 hours after the start that counted the previous new day (not a change of
// calendar date). A new day resets the daily lucky-draw count. One per engine.
//
// A clock set back behind that start moves the mark back with it: new days come again 24
// hours after the earlier time, so a clock once set far ahead and back blocks them for a day
// at most, never for the time it was ahead.
class DateManager : public engine::EngineSystem {
 public:
  using Clock = std::function<LocalDateTime()>;

  explicit DateManager(engine::Engine&) {}

  // Runs InitDate(); called once at start-up after the record is loaded.
  void Init();
  void InitDate();

  // The local clock used for "now" (the system's by default; tests set their own).
  void SetClock(Clock clock) { clock_ = std::move(clock); }
  LocalDateTime Now() const { return clock_ ? clock_() : LocalNow(); }

 private:
  Clock clock_;
};

}  // namespace game
