#pragma once

namespace game {

// Small device helpers used across the screens.
struct HelperUtil {
  // Screen height / width ≥ 2 (a tall phone that needs the fitted layout).
  static bool IsNeedScreenFit();
  // Vibrates for `value` when the player's vibration setting is on.
  static void Vibrate(int value);
  // Opens the store's rating page of the game.
  static void RateUs();
  // Opens the privacy-policy page in the browser.
  static void PrivacyPolocy();
  // Whether the game may show notifications.
  static bool HaveNotificatoinLimits();
};

}  // namespace game
