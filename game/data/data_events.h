#pragma once

#include <string>

namespace game {

// Records the save state and the countdowns send on the event bus. Plain structs; the
// countdown records are owned by their timer and reused for every send.

// The diamond count changed: beforeCoin = nowCoin - change.
struct GEventCoinChange {
  int beforeCoin = 0;
  int nowCoin = 0;
};

// A countdown ticked: `timer` is the seconds left (zero or less on the last tick).
struct TimerEvent {
  float timer = 0;
  std::string key;
};

// A countdown ran out: `timer` is the countdown's clock at its end.
struct TimerEndEvent {
  float timer = 0;
  std::string key;
};

}  // namespace game
