#include "game/data/remote_config_defaults.h"

#include "engine/core/engine.h"
#include "engine/platform/device.h"
#include "game/data/game_config.h"
#include "game/data/remote_config_key.h"
#include "game/data/web_addresses.h"

namespace game {

std::map<std::string, nlohmann::json> RemoteConfigDefaults::RemoteConfigDefaultDic() {
  std::string version = engine::Device::kDefaultVersion;
  if (engine::Engine::HasCurrent()) {
    version = engine::Engine::Current().Get<engine::Device>().appVersion();
  }
  // The member name is spelt as the settings server expects it.
  nlohmann::json update = {{"upgdate_to_version", version}};
  std::map<std::string, nlohmann::json> defaults{
      {RemoteConfigKey::interstitial_ad_scene, GameConfig::AD_Interstitial_Show_Level},
      {RemoteConfigKey::interstitial_ad_interval, 60},
      {RemoteConfigKey::luck_wheel_times, 15},
      {RemoteConfigKey::UPDATE_WINDOW, update.dump()},
      // The consent page is asked at the first start unless the server says otherwise.
      {RemoteConfigKey::GDPR_POPUP, true},
      {RemoteConfigKey::use_amazon_logic, false},
      {RemoteConfigKey::analytics_collector, ""},
  };
  for (const WebAddressSetting& address : WebAddresses::All()) {
    defaults[address.key] = address.fallback;
  }
  return defaults;
}

}  // namespace game
