/*
 * Fills the props' help pop-up: OnInit collects one text per child of CellGuideList, and OnOpen
 * writes the kCellTexts strings into them by position.
 */
#include "game/screens/panel_pop_guide.h"

#include <iterator>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/screens/end_widgets.h"

namespace game {

using end_widgets::Find;

void PanelPopGuide::OnInit() {
  engine::GameObject& body = gameObject();
  TextTitle = Find<engine::Text>(body, "TextTitle");
  if (engine::GameObject* list = body.Find("CellGuideList")) {
    for (std::size_t i = 0; i < list->childCount(); ++i) {
      // A child with no text gives a null entry, kept so that later cells still line up: if child
      // 1 has none, child 2 still gets "help_remove".
      CellGuideList.push_back(list->child(i)->GetComponentInChildren<engine::Text>(true));
    }
  }
  if (CellGuideList.size() != std::size(kCellTexts)) {
    engine::Log::Error("PanelPopGuide: the layout holds ", CellGuideList.size(),
                       " help cells, not ", std::size(kCellTexts));
  }
  if (auto* close = Find<engine::Button>(body, "BtnClose")) close->AddListener([this] { Close(); });
}

void PanelPopGuide::OnOpen(const std::shared_ptr<engine::PanelData>& /*data*/) {
  if (TextTitle) TextTitle->SetText(end_widgets::Text("common_help"));
  // Stops at the shorter of the two lists, since OnInit only logs a mismatch.
  for (std::size_t i = 0; i < CellGuideList.size() && i < std::size(kCellTexts); ++i) {
    if (CellGuideList[i]) CellGuideList[i]->SetText(end_widgets::Text(kCellTexts[i]));
  }
}

}  // namespace game
