/*
 * Stateless forwards to the device, AndroidUtils, SaveManager and WebAddresses; the calls that use
 * the device look it up through the current engine each time.
 */
#include "game/data/helper_util.h"

#include "engine/core/engine.h"
#include "engine/platform/device.h"
#include "game/data/android_utils.h"
#include "game/data/save_manager.h"
#include "game/data/web_addresses.h"

namespace game {

bool HelperUtil::IsNeedScreenFit() {
  engine::Vec2 size = engine::Engine::Current().Get<engine::Device>().screenSize();
  // Guards the division below; such a screen counts as not tall. A 1080 by 2160 screen gives
  // exactly 2.0 and passes.
  if (size.x <= 0) return false;
  return static_cast<double>(size.y) / static_cast<double>(size.x) >= 2.0;
}

void HelperUtil::Vibrate(int value) {
  if (SaveManager::GetVibrate()) AndroidUtils::Instance().Vibrate(value);
}

void HelperUtil::RateUs() {
  AndroidUtils::Instance().RateUs();
}

void HelperUtil::PrivacyPolocy() {
  engine::Engine::Current().Get<engine::Device>().OpenURL(
      WebAddresses::Get(WebAddresses::PrivacyPolicy()));
}

bool HelperUtil::HaveNotificatoinLimits() {
  return AndroidUtils::Instance().HaveNotificatoinLimits();
}

}  // namespace game
