#pragma once

#include <string_view>

#include "engine/ui/panel_base.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace game {

class ImgLuckyDraw;

struct PanelHomeData : engine::PanelData {};

// The hub between stages: shows the stage the player is on and offers Play, which opens the
// level preview (or, with a stage in play saved, reads "Continue stage N" and goes straight back
// into it), the skin screen with its reminder mark, and the settings. The panel drives
// only the widgets it finds.
class PanelHome : public engine::PanelBase {
 public:
  static constexpr std::string_view kPanelName = "PanelHome";
  static constexpr const char* kMusic = "bgm_home";

  void InitUI();
  // Shows the prize wheel's entry and sets it going.
  void CheckLuckyDraw();
  void OnBtnPlayClick();
  void OnBtnSettingClick();
  // Opens the skin screen; the reminder mark follows the saved flag once it closes.
  void OnBtnSkinClick();

  engine::Button* BtnPlay = nullptr;
  engine::Text* TextPlayTitle = nullptr;
  engine::Button* BtnSetting = nullptr;
  engine::Button* BtnSkin = nullptr;
  engine::GameObject* ImgCircle = nullptr;
  game::ImgLuckyDraw* ImgLuckyDraw = nullptr;

 protected:
  void OnInit() override;
  void OnOpen(const std::shared_ptr<engine::PanelData>& data) override;
  void OnShow() override;
  // Back on the home screen asks before the game quits.
  void OnBack() override;

 private:
  void ShowCircle();

  int playListener_ = -1;
  int settingListener_ = -1;
  int skinListener_ = -1;
};

}  // namespace game
