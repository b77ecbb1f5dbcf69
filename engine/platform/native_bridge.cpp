#include "engine/platform/native_bridge.h"

#include "engine/core/log.h"

namespace engine {

void NativeBridge::RateUs() {
  calls_.push_back("RateUs");
  Log::Info("NativeBridge: RateUs (desktop: no store page)");
}

bool NativeBridge::HaveNotificatoinLimits() {
  calls_.push_back("HaveNotificatoinLimits");
  return false;
}

void NativeBridge::Vibrate(int value) {
  calls_.push_back("Vibrate(" + std::to_string(value) + ")");
  Log::Info("NativeBridge: Vibrate ", value);
}

}  // namespace engine
