/*
 * Maps each switch to its saved value and to the sound player, so that button, save and sound
 * change together. A screen calls Show first and Flip on each press.
 */
#include "game/screens/setting_switches.h"

#include "engine/audio/sound_player.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/data/save_manager.h"
#include "game/screens/btn_setting.h"

namespace game {

bool SettingSwitches::Saved(Kind kind) {
  switch (kind) {
    case Kind::Music:
      return SaveManager::GetMusic();
    case Kind::Sound:
      return SaveManager::GetSound();
    case Kind::Vibrate:
      return SaveManager::GetVibrate();
  }
  return true;
}

void SettingSwitches::Show(Kind kind, BtnSetting* button) {
  if (button) button->On(Saved(kind));
}

bool SettingSwitches::Flip(Kind kind, BtnSetting& button) {
  // The new value is the opposite of what the button shows, not of what is saved, so Show must
  // have set the button beforehand.
  const bool on = !button.On();
  button.On(on);
  engine::SoundPlayer& sound = engine::Engine::Current().Get<engine::SoundPlayer>();
  // Indexed by Kind, so the names must keep the enum's order.
  static constexpr const char* kNames[] = {"music", "sound", "vibration"};
  engine::Log::Info("Settings: ", kNames[static_cast<int>(kind)], on ? " on" : " off");
  switch (kind) {
    case Kind::Music:
      SaveManager::SetMusic(on);
      sound.SetMusicOn(on);
      break;
    case Kind::Sound:
      SaveManager::SetSound(on);
      sound.SetSoundOn(on);
      break;
    case Kind::Vibrate:
      SaveManager::SetVibrate(on);
      break;
  }
  return on;
}

}  // namespace game
