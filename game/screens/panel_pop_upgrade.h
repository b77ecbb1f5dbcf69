#pragma once

#include <string_view>

#include "engine/ui/panel_base.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

struct PanelPopUpgradeData : engine::PanelData {
  int beforeUpgrade = 1;
  int afterUpgrade = 2;
  int price = 0;
};

// Sells the wheel's next multiplier: paying saves it at once for the next draw; closing
// leaves the multiplier as it was.
class PanelPopUpgrade : public engine::PanelBase {
 public:
  static constexpr std::string_view kPanelName = "PanelPopUpgrade";

  void OnBtnPayClick();

  engine::Text* TextTitle = nullptr;
  engine::Text* TextContent = nullptr;
  engine::Text* TextUpgradeBefore = nullptr;
  engine::Text* TextUpgradeAfter = nullptr;
  engine::Button* BtnPay = nullptr;
  engine::Text* TextPayTitle = nullptr;
  engine::Button* BtnClose = nullptr;

 protected:
  void OnInit() override;
  void OnOpen(const std::shared_ptr<engine::PanelData>& data) override;

 private:
  bool listening_ = false;
};

}  // namespace game
