#pragma once

#include <string_view>
#include <vector>

#include "engine/ui/panel_base.h"

namespace engine {
class Text;
}

namespace game {

struct PanelPopGuideData : engine::PanelData {};

// What the four props do, one cell each.
class PanelPopGuide : public engine::PanelBase {
 public:
  static constexpr std::string_view kPanelName = "PanelPopGuide";
  static constexpr const char* kCellTexts[] = {"help_golden_aim", "help_add_ball", "help_remove",
                                               "help_rocket"};

  // The text of each cell of CellGuideList, in order.
  std::vector<engine::Text*> CellGuideList;
  engine::Text* TextTitle = nullptr;

 protected:
  void OnInit() override;
  void OnOpen(const std::shared_ptr<engine::PanelData>& data) override;
};

}  // namespace game
