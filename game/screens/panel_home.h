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
// level preview. Entries of screens the game does not have yet are simply absent from the
// layout; the panel drives only the widgets it finds.
class PanelHome : public engine::PanelBase {
 public:
  static constexpr std::string_view kPanelName = "PanelHome";
  static constexpr const char* kMusic = "bgm_home";

  void InitUI();
  // Shows the prize wheel's entry and sets it going.
  void CheckLuckyDraw();
  void OnBtnPlayClick();

  engine::Button* BtnPlay = nullptr;
  engine::Text* TextPlayTitle = nullptr;
  engine::GameObject* ImgCircle = nullptr;
  game::ImgLuckyDraw* ImgLuckyDraw = nullptr;

 protected:
  void OnInit() override;
  void OnOpen(const std::shared_ptr<engine::PanelData>& data) override;
  void OnShow() override;

 private:
  int playListener_ = -1;
};

}  // namespace game
