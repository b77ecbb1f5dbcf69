/*
 * Answers each request by recording its text in calls_, arguments included; nothing here reaches a
 * real device, and the notification query is recorded without a log line.
 */
#include "engine/platform/native_bridge.h"

#include "engine/core/log.h"

namespace engine {

void NativeBridge::RateUs() {
  calls_.Add("RateUs");
  Log::Info("NativeBridge: RateUs (desktop: no store page)");
}

bool NativeBridge::HaveNotificatoinLimits() {
  calls_.Add("HaveNotificatoinLimits");
  return false;
}

void NativeBridge::Vibrate(int value) {
  calls_.Add("Vibrate(" + std::to_string(value) + ")");
  Log::Info("NativeBridge: Vibrate ", value);
}

}  // namespace engine
