#pragma once

namespace game {

class BtnSetting;

// The player's music, sound and vibration switches. The pause screen and the settings pop-up
// both show the saved value when they open and flip it through here, so each switch is one
// setting wherever it is turned.
struct SettingSwitches {
  enum class Kind { Music, Sound, Vibrate };

  // The saved value.
  static bool Saved(Kind kind);
  // `button` shows the saved value (nothing when null).
  static void Show(Kind kind, BtnSetting* button);
  // Flips `button`, saves the new value and applies it: music and sound go to the sound
  // player at once; vibration is read by every later buzz. Returns the new value.
  static bool Flip(Kind kind, BtnSetting& button);
};

}  // namespace game
