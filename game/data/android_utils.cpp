#include "game/data/android_utils.h"

#include "engine/core/engine.h"
#include "engine/platform/device.h"

namespace game {

AndroidUtils::AndroidUtils(engine::Engine& engine) : engine_(engine) {}

AndroidUtils& AndroidUtils::Instance() {
  return engine::Engine::Current().Get<AndroidUtils>();
}

void AndroidUtils::Init() {
  if (!library_) library_ = &engine_.Get<engine::Device>().nativeBridge();
  // The desktop has no activity object of its own; the running engine stands for it.
  hasActivity_ = true;
}

void AndroidUtils::RateUs() {
  if (library_) library_->RateUs();
}

bool AndroidUtils::HaveNotificatoinLimits() {
  return library_ ? library_->HaveNotificatoinLimits() : false;
}

void AndroidUtils::Vibrate(int value) {
  if (library_ && hasActivity_) library_->Vibrate(value);
}

}  // namespace game
