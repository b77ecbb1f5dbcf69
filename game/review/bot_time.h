#pragma once

#include "engine/core/thread_clock.h"

namespace game {

// The processor time the bots spend inside the game's frames. The frame times a run reports
// are the game's own: what a bot thinks (an aim searched over many casts) is no part of what a
// player's device does. Counted only while a run measures its frames.
class BotTime {
 public:
  // Counts its own lifetime as the bots' time.
  class Scope {
   public:
    Scope() : begun_(counting_ ? engine::ThreadClock::Seconds() : 0) {}
    ~Scope() {
      if (counting_) spent_ += engine::ThreadClock::Seconds() - begun_;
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
  // The bots' time since the last call, in seconds.
  static double Take() {
    const double t = spent_;
    spent_ = 0;
    return t;
  }

 private:
  inline static bool counting_ = false;
  inline static double spent_ = 0;
};

}  // namespace game
