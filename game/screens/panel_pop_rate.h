#pragma once

#include <string_view>
#include <vector>

#include "engine/ui/panel_base.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

struct PanelPopRateData : engine::PanelData {};

// Asks for a star rating. Five stars lead on to the store's rating page; fewer only close.
class PanelPopRate : public engine::PanelBase {
 public:
  static constexpr std::string_view kPanelName = "PanelPopRate";
  static constexpr int kMaxStars = 5;

  // Lights the stars up to `button` (the first star is 1).
  void OnBtnStarClick(engine::Button* button);
  void OnBtnSubmitClick();

  // Stars the player gives, 1 to 5; every opening starts at 5.
  int _starCount = kMaxStars;
  // The five star buttons in order; each has a child "ImgOn", its lit look.
  std::vector<engine::Button*> StarBtnList;
  engine::Button* BtnSubmit = nullptr;
  engine::Button* BtnCancel = nullptr;
  engine::Button* BtnClose = nullptr;
  engine::Text* TextCancel = nullptr;
  engine::Text* TextSubmit = nullptr;
  engine::Text* TextTitle = nullptr;
  engine::Text* TextContent = nullptr;

 protected:
  void OnInit() override;
  void OnOpen(const std::shared_ptr<engine::PanelData>& data) override;

 private:
  void ShowStars();
};

}  // namespace game
