#pragma once

#include <string_view>
#include <vector>

#include "engine/ui/panel_base.h"
#include "game/data/award_data.h"
#include "game/data/g_enum_award.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class CellAward;

struct PanelPopAwardData : engine::PanelData {
  std::vector<AwardData> AwardDataList;
  // False: the pop-up only shows what a chest still to be earned holds.
  bool canCollect = true;
  // Stages still to play for that chest.
  int stage = 0;
};

// The reward pop-up shared by chests and prize screens: one cell per reward, and a claim
// button that writes them to the saved state.
class PanelPopAward : public engine::PanelBase {
 public:
  static constexpr std::string_view kPanelName = "PanelPopAward";

  void OnBtnAwardGetClick();
  void OnBtnCloseClick();
  // Grants every listed reward in order.
  void GetAward();

  bool haveBall = false;
  // The reward cells made so far, in order; one is made from layout "cellaward" for each
  // reward beyond them, so any list fits.
  std::vector<CellAward*> CellAwardList;
  engine::Button* BtnClose = nullptr;
  engine::Text* TextTitle = nullptr;
  engine::Button* BtnAwardGet = nullptr;
  engine::Text* TextAwardGet = nullptr;
  engine::Image* ImgAwardGetIcon = nullptr;
  engine::Text* TextStage = nullptr;
  engine::GameObject* BtnMoreGem = nullptr;

 protected:
  void OnInit() override;
  void OnOpen(const std::shared_ptr<engine::PanelData>& data) override;

 private:
  // Makes cells until there are `count`; false when the cell layout cannot be made.
  bool EnsureCells(std::size_t count);

  engine::GameObject* cellList_ = nullptr;
  bool listening_ = false;
};

}  // namespace game
