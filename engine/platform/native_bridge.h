#pragma once

#include <string>
#include <vector>

namespace engine {

// The desktop stand-in for the phone's native utility library: the three calls the game makes
// ("RateUs", "HaveNotificatoinLimits", "Vibrate") are answered here. Rating and vibration
// write one diagnostic line each; notifications are never allowed on the desktop.
// Every call is also kept in `calls()` (e.g. "Vibrate(5)") so tests can see what was asked.
class NativeBridge {
 public:
  // Asks for the store's rating page of the game. Desktop: a log line.
  void RateUs();
  // Whether the game may show notifications. Desktop: always false.
  bool HaveNotificatoinLimits();
  // Asks the device to vibrate for `value` (milliseconds on phones). Desktop: a log line.
  void Vibrate(int value);

  const std::vector<std::string>& calls() const { return calls_; }
  void ClearCalls() { calls_.clear(); }

 private:
  std::vector<std::string> calls_;
};

}  // namespace engine
