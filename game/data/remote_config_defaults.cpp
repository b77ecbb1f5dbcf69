#include "game/data/remote_config_defaults.h"

#include "engine/core/engine.h"
#include "engine/platform/device.h"
#include "game/data/game_config.h"
#include "game/data/remote_config_key.h"

namespace game {

std::map<std::string, nlohmann::json> RemoteConfigDefaults::RemoteConfigDefaultDic() {
  std::string version = engine::Device::kDefaultVersion;
  if (engine::Engine::HasCurrent()) {
    version = engine::Engine::Current().Get<engine::Device>().appVersion();
  }
  // The member name is spelt as the settings server expects it.
  nlohmann::json update = {{"upgdate_to_version", version}};
  return {
      {RemoteConfigKey::interstitial_ad_scene, GameConfig::AD_Interstitial_Show_Level},
      {RemoteConfigKey::interstitial_ad_interval, 60},
      {RemoteConfigKey::luck_wheel_times, 15},
      {RemoteConfigKey::UPDATE_WINDOW, update.dump()},
      {RemoteConfigKey::GDPR_POPUP, false},
      {RemoteConfigKey::use_amazon_logic, false},
      {RemoteConfigKey::analytics_collector, ""},
  };
}

}  // namespace game
