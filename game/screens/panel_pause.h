#pragma once

#include <string_view>

#include "engine/ui/panel_base.h"

namespace engine {
class Text;
}

namespace game {

class BtnCoin;
class BtnSetting;

struct PanelPauseData : engine::PanelData {};

// The stage held still: go on, restart, go home, the music, sound and vibration switches and
// the props' help. Leaving the stage ends the win streak, after a question when one is at
// stake.
class PanelPause : public engine::PanelBase {
 public:
  static constexpr std::string_view kPanelName = "PanelPause";
  // The wait between the question's Yes and going home.
  static constexpr double kHomeDelay = 0.1;

  void OnBtnHome();
  void OnBtnRestar();
  void OnBtnMusic();
  void OnBtnSound();
  void OnBtnVibration();

  engine::Text* TxtStage = nullptr;
  BtnSetting* BtnMusic = nullptr;
  BtnSetting* BtnSound = nullptr;
  BtnSetting* BtnVibration = nullptr;
  BtnCoin* TxtCoin = nullptr;

 protected:
  void OnInit() override;
  void OnOpen(const std::shared_ptr<engine::PanelData>& data) override;
  void OnShow() override;

 private:
  void GoHome();
  void Restart();
};

}  // namespace game
