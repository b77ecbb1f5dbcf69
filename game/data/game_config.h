#pragma once

namespace game {

// The game's fixed tunables and store keys. Plain constants: nothing here changes at run time.
struct GameConfig {
  // Store keys of the saved state.
  static constexpr const char* GAME_DATA = "GAME_DATAS";
  static constexpr const char* SKIPBOOSTER = "SKIPBOOSTER";
  static constexpr const char* SKIN_CIRCLE = "SKIN_CIRCLE";
  static constexpr const char* GDPR = "GDPR";

  // Local default of the remote setting "interstitial_ad_scene".
  static constexpr int AD_Interstitial_Show_Level = 4;
  // Diamonds paid to revive.
  static constexpr int Re_Bitrh_Coin = 200;
  // Diamonds paid for a lucky draw once the free draws of the day are used.
  static constexpr int LuckyDrawPrice = 100;
  // First stage on which the win-streak booster is shown.
  static constexpr int BoosterLevel = 5;
  // The privacy-policy page opened from the settings, until the remote setting gives another
  // (see WebAddresses).
  static constexpr const char* URL_Privacy = "https://brickvolley.example/privacy";
};

}  // namespace game
