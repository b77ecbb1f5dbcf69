#pragma once

namespace game {

// Keys of the persistent timers.
struct TimerConfig {
  // The 24-hour win-streak timer.
  static constexpr const char* BOOSTER = "BOOSTER";
};

}  // namespace game
