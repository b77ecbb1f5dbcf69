#pragma once

#include <string_view>

#include "engine/ui/panel_base.h"

namespace game {

struct PanelPopQuitData : engine::PanelData {};

// Asked when Back is pressed on the home screen: Yes quits the game (the record is already
// saved, and is folded into the store on the way out as at any quit); No, and Back again,
// only close the question.
//
// Layout "panelpopquit": TextTitle, TextCenter, BtnYes, BtnNo.
class PanelPopQuit : public engine::PanelBase {
 public:
  static constexpr std::string_view kPanelName = "PanelPopQuit";

  void OnBtnYes();
  void OnBtnNo();

 protected:
  void OnInit() override;
  void OnBack() override { OnBtnNo(); }
};

}  // namespace game
