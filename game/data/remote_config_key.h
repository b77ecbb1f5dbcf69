#pragma once

namespace game {

// Names of the remote settings.
struct RemoteConfigKey {
  static constexpr const char* interstitial_ad_scene = "interstitial_ad_scene";
  static constexpr const char* interstitial_ad_interval = "interstitial_ad_interval";
  static constexpr const char* luck_wheel_times = "luck_wheel_times";
  static constexpr const char* UPDATE_WINDOW = "update_popup";
  static constexpr const char* GDPR_POPUP = "boolean_gdpr_show";
  static constexpr const char* use_amazon_logic = "use_amazon_logic";
  // The analytics collector's address, for builds whose command line and environment name none.
  static constexpr const char* analytics_collector = "analytics_collector";
};

}  // namespace game
