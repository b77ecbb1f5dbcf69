#pragma once

#include <string>
#include <vector>

#include "engine/core/recent_calls.h"

namespace engine {

// The desktop stand-in for the phone's native utility library: the three calls the game makes
// ("RateUs", "HaveNotificatoinLimits", "Vibrate") are answered here. Rating and vibration
// write one diagnostic line each; notifications are never allowed on the desktop.
// The latest calls are also kept in `calls()` (e.g. "Vibrate(5)") so tests can see what was
// asked; a long run keeps their count, not every one.
class NativeBridge {
 public:
  // Asks for the store's rating page of the game. Desktop: a log line.
  void RateUs();
  // Whether the game may show notifications. Desktop: always false.
  bool HaveNotificatoinLimits();
  // Asks the device to vibrate for `value` (milliseconds on phones). Desktop: a log line.
  void Vibrate(int value);

  const std::vector<std::string>& calls() const { return calls_.latest(); }
  std::uint64_t callCount() const { return calls_.total(); }
  void ClearCalls() { calls_.Clear(); }

 private:
  RecentCalls calls_;
};

}  // namespace engine
