#pragma once

#include <string_view>

#include "engine/ui/panel_base.h"

namespace engine {
class Text;
}

namespace game {

class BtnSetting;

struct PanelPopSettingData : engine::PanelData {};

// The settings pop-up of the home screen: the music, sound and vibration switches (the same
// settings as the pause screen's), the game's version, and the entries to rate the game,
// visit its social page, read the privacy policy and review the data-sharing consent.
class PanelPopSetting : public engine::PanelBase {
 public:
  static constexpr std::string_view kPanelName = "PanelPopSetting";
  // The buzz that answers switching vibration (none when it was switched off).
  static constexpr int kVibrateMilliseconds = 50;

  void OnBtnMusic();
  void OnBtnSound();
  void OnBtnVibrate();
  void OnBtnRate();
  void OnBtnLikeUs();
  void OnBtnAboutUs();
  void OnBtnPrivacy();

  engine::Text* TextTitle = nullptr;
  engine::Text* TextVersion = nullptr;
  BtnSetting* BtnMusic = nullptr;
  BtnSetting* BtnSound = nullptr;
  BtnSetting* BtnVibrate = nullptr;
  BtnSetting* BtnRate = nullptr;
  BtnSetting* BtnLikeUs = nullptr;
  BtnSetting* BtnAboutUs = nullptr;
  BtnSetting* BtnPrivacy = nullptr;

 protected:
  void OnInit() override;
  void OnOpen(const std::shared_ptr<engine::PanelData>& data) override;
};

}  // namespace game
