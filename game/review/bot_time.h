#pragma once

#include <algorithm>

#include "engine/core/thread_clock.h"

namespace game {

// The time the bots spend inside the game's frames. The frame times a run reports are the
// game's own: what a bot thinks (an aim searched over many casts) is no part of what a
// player's device does. Counted only while a run measures its frames, on the wall clock (a
// read of the processor clock costs more than many a bot's frame): see GameShare for the
// frames that waited for a core.
class BotTime {
 public:
  // Counts its own lifetime as the bots' time.
  class Scope {
   public:
    Scope() : begun_(counting_ ? engine::MonotonicClock::Seconds() : 0) {}
    ~Scope() {
      if (counting_) spent_ += engine::MonotonicClock::Seconds() - begun_;
    }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    double begun_;
  };

  static void SetCounting(bool on) {
    counting_ = on;
    spent_ = 0;
  }
  // The bots' wall time since the last call, in seconds.
  static double Take() {
    const double t = spent_;
    spent_ = 0;
    return t;
  }
  // The processor time of a frame that was not the bots': `bots` seconds of the frame's
  // `wall` seconds were theirs, and the frame used `cpu` seconds of processor time. When the
  // frame waited for a core (less processor than wall time), the wait is shared out in
  // proportion, as nothing tells where it fell.
  static double GameShare(double cpu, double wall, double bots) {
    if (wall <= 0) return std::max(0.0, cpu - bots);
    return std::max(0.0, cpu - bots * std::min(1.0, cpu / wall));
  }

 private:
  inline static bool counting_ = false;
  inline static double spent_ = 0;
};

}  // namespace game
