/*
 * Shows rewards in cells and writes them to the saved state when the player takes them. OnOpen
 * picks the look from the data: a preview that grants nothing (canCollect false), a plain claim,
 * or a claim with a Ball, which adds a close button. With a Ball, the claim button grants and goes
 * on to PanelSkin, while the close button grants without opening it. Cells are kept between opens
 * and reused.
 */
#include "game/screens/panel_pop_award.h"

#include <cstdlib>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/rect_transform.h"
#include "engine/core/scene.h"
#include "engine/events/event_bus.h"
#include "engine/res/resource_loader.h"
#include "engine/ui/button.h"
#include "engine/ui/grid_layout.h"
#include "engine/ui/image.h"
#include "engine/ui/panel_manager.h"
#include "engine/ui/text.h"
#include "game/data/g_language.h"
#include "game/data/prop.h"
#include "game/data/save_manager.h"
#include "game/data/text_utils.h"
#include "game/level/level_events.h"
#include "game/screens/cell_award.h"
#include "game/screens/end_widgets.h"
#include "game/screens/panel_skin.h"

namespace game {

using end_widgets::Find;
using end_widgets::SetActive;
using end_widgets::Text;

void PanelPopAward::OnInit() {
  DataAs<PanelPopAwardData>();
  SetFirstFocus({"BtnAwardGet"});
  engine::GameObject& body = gameObject();
  cellList_ = body.Find("CellAwardList");
  if (!cellList_)
    engine::Log::Error(
        "PanelPopAward: layout panelpopaward has no CellAwardList; rewards are granted unseen");
  BtnClose = Find<engine::Button>(body, "BtnClose");
  TextTitle = Find<engine::Text>(body, "TextTitle");
  BtnAwardGet = Find<engine::Button>(body, "BtnAwardGet");
  // The claim caption: "TextAwardGet", else the first text on the button.
  TextAwardGet = Find<engine::Text>(body, "TextAwardGet");
  if (!TextAwardGet) TextAwardGet = end_widgets::FindInside<engine::Text>(body, "BtnAwardGet");
  ImgAwardGetIcon = Find<engine::Image>(body, "ImgAwardGetIcon");
  TextStage = Find<engine::Text>(body, "TextStage");
  BtnMoreGem = body.Find("BtnMoreGem");
}

void PanelPopAward::OnOpen(const std::shared_ptr<engine::PanelData>& /*data*/) {
  PanelPopAwardData& data = DataAs<PanelPopAwardData>();
  // Handlers are attached once; opening again only refills.
  if (!listening_) {
    listening_ = true;
    if (BtnClose) BtnClose->AddListener([this] { OnBtnCloseClick(); });
    if (BtnAwardGet) BtnAwardGet->AddListener([this] { OnBtnAwardGetClick(); });
  }
  haveBall = false;
  // The panel is reused, so each open first goes back to the plain claim look; the two branches at
  // the end change only what differs from it.
  SetActive(BtnClose, false);
  SetActive(TextTitle, false);
  EnsureCells(data.AwardDataList.size());
  // Cells a longer list showed before stay hidden.
  for (CellAward* cell : CellAwardList) SetActive(cell, false);
  for (std::size_t i = 0; i < data.AwardDataList.size(); ++i) {
    const AwardData& award = data.AwardDataList[i];
    // Tested before the cell check below, so a Ball that got no cell still sets haveBall.
    if (award.itemTemplate.itemType == static_cast<int>(GEnumAwardType::Ball)) haveBall = true;
    // Cells can be fewer than rewards when EnsureCells stops early. GetAward walks the data and
    // not the cells, so those rewards are still granted.
    if (i >= CellAwardList.size()) continue;
    SetActive(CellAwardList[i], true);
    CellAwardList[i]->Init(award);
  }
  // The list's grid (layout) centres the shown cells in rows, shrinking them to fit.
  if (auto* grid = cellList_ ? cellList_->GetComponent<engine::GridLayout>() : nullptr)
    grid->Arrange();
  SetActive(BtnMoreGem, false);
  if (TextAwardGet) TextAwardGet->SetText(Text("common_claim"));
  SetActive(ImgAwardGetIcon, false);
  SetActive(TextStage, !data.canCollect);
  if (!data.canCollect) {
    if (TextAwardGet) TextAwardGet->SetText(Text("common_ok"));
    SetActive(TextTitle, true);
    if (TextTitle) TextTitle->SetText(Text("stage_chest_title"));
    if (TextStage)
      TextStage->SetText(TextUtils::FormatCountText(GLanguage::open_requirement2, data.stage));
  }
  if (haveBall && data.canCollect) {
    SetActive(BtnClose, true);
    SetActive(ImgAwardGetIcon, true);
    if (ImgAwardGetIcon) ImgAwardGetIcon->SetSprite("img_guide_customize");
    if (TextAwardGet) TextAwardGet->SetText(Text("common_custom"));
  }
}

// Makes only the shortfall: with 2 cells, a list of 5 adds 3, and a later list of 1 adds none. The
// first failure ends the loop and keeps the cells made so far. Without cellList_ nothing is made
// and the result is true.
bool PanelPopAward::EnsureCells(std::size_t count) {
  while (cellList_ && CellAwardList.size() < count) {
    std::string error;
    engine::GameObject* cell =
        engine::ResourceLoader::Of().Instantiate("cellaward", cellList_, &error);
    CellAward* award = cell ? cell->GetComponent<CellAward>() : nullptr;
    if (!award) {
      engine::Log::Error(
          "PanelPopAward: layout cellaward: ", error.empty() ? "no CellAward component" : error,
          "; rewards past cell ", CellAwardList.size(), " are granted unseen");
      // Without the component it cannot show a reward, and left alone it would stay in the list as
      // a stray child.
      if (cell) cell->scene().Destroy(*cell);
      return false;
    }
    CellAwardList.push_back(award);
  }
  return true;
}

void PanelPopAward::OnBtnAwardGetClick() {
  // The data is read after Close, so it has to outlast the closing. Closing first also means that
  // PanelSkin, if GetAward opens it, comes up after this pop-up has been told to close.
  Close();
  if (DataAs<PanelPopAwardData>().canCollect) GetAward();
}

void PanelPopAward::OnBtnCloseClick() {
  Close();
  if (haveBall && DataAs<PanelPopAwardData>().canCollect) {
    // Cleared first so that GetAward saves the ball but skips opening PanelSkin at its end.
    haveBall = false;
    GetAward();
  }
}

void PanelPopAward::GetAward() {
  for (const AwardData& award : DataAs<PanelPopAwardData>().AwardDataList) {
    const ItemTemplate& item = award.itemTemplate;
    switch (static_cast<GEnumAwardType>(item.itemType)) {
      case GEnumAwardType::Diamond:
        SaveManager::AddCoin(award.count);
        break;
      case GEnumAwardType::Prop:
        // Ids are text: atoi turns "2" into 2, and text with no leading number into 0.
        SaveManager::AddProp(static_cast<Prop>(std::atoi(item.id.c_str())), award.count);
        break;
      case GEnumAwardType::Ball: {
        const int id = std::atoi(item.id.c_str());
        SaveManager::SetBallSkin(id);
        SaveManager::SetEfxSkin(id);
        // Sent after both skins are saved, so a listener that reads them finds the new id. One id
        // serves both skins, and the count plays no part for a Ball.
        OnBallSkinEvent changed;
        engine::EventBus::Of().Send(changed);
        break;
      }
      default:
        // Other item types are passed over silently, and the rest of the list is still granted.
        break;
    }
  }
  // The new ball is shown where the player can dress the balls.
  if (haveBall) engine::PanelManager::Of().Open<PanelSkin>();
}

}  // namespace game
