#include "game/screens/panel_booster_detail.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "game/screens/end_widgets.h"

namespace game {

void PanelBoosterDetail::OnInit() {
  DataAs<PanelBoosterDetailData>();
  if (auto* close = end_widgets::Find<engine::Button>(gameObject(), "BtnClose"))
    close->AddListener([this] { Close(); });
}

}  // namespace game
