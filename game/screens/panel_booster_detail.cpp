/*
 * Wires the close button of a page that otherwise stands still, and logs an event each time the
 * page opens, where the button is hooked up only once.
 */
#include "game/screens/panel_booster_detail.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "game/analytics/analyic_logic.h"
#include "game/screens/end_widgets.h"

namespace game {

void PanelBoosterDetail::OnInit() {
  DataAs<PanelBoosterDetailData>();
  if (auto* close = end_widgets::Find<engine::Button>(gameObject(), "BtnClose"))
    close->AddListener([this] { Close(); });
}

void PanelBoosterDetail::OnOpen(const std::shared_ptr<engine::PanelData>& /*data*/) {
  AnalyicLogic::logEvent(AnalyicType::click_win_strak_booster_faq);
}

}  // namespace game
