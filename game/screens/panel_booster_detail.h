#pragma once

#include <string_view>

#include "engine/ui/panel_base.h"

namespace game {

struct PanelBoosterDetailData : engine::PanelData {};

// The five boosters of the streak levels, one line each; the page is all layout.
class PanelBoosterDetail : public engine::PanelBase {
 public:
  static constexpr std::string_view kPanelName = "PanelBoosterDetail";

 protected:
  void OnInit() override;
  void OnOpen(const std::shared_ptr<engine::PanelData>& data) override;
};

}  // namespace game
