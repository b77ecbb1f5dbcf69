/*
 * Sells one multiplier step described wholly by the data the opener passes in: the two multipliers
 * are shown with the price, and paying stores the higher one. The data is read again at the tap,
 * and the balance is checked then too. Leaving through BtnClose writes nothing.
 */
#include "game/screens/panel_pop_upgrade.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/data/save_manager.h"
#include "game/screens/end_widgets.h"
#include "game/screens/panel_lucky_draw.h"

namespace game {

using end_widgets::Find;
using end_widgets::Text;

void PanelPopUpgrade::OnInit() {
  DataAs<PanelPopUpgradeData>();
  SetFirstFocus({"BtnPay"});
  engine::GameObject& body = gameObject();
  TextTitle = Find<engine::Text>(body, "TextTitle");
  TextContent = Find<engine::Text>(body, "TextContent");
  TextUpgradeBefore = Find<engine::Text>(body, "TextUpgradeBefore");
  TextUpgradeAfter = Find<engine::Text>(body, "TextUpgradeAfter");
  BtnPay = Find<engine::Button>(body, "BtnPay");
  TextPayTitle = Find<engine::Text>(body, "TextPayTitle");
  BtnClose = Find<engine::Button>(body, "BtnClose");
}

void PanelPopUpgrade::OnOpen(const std::shared_ptr<engine::PanelData>& /*data*/) {
  const PanelPopUpgradeData& data = DataAs<PanelPopUpgradeData>();
  // Listeners are added at the first opening only. A second one on BtnPay would run the purchase
  // twice for one tap.
  if (!listening_) {
    listening_ = true;
    if (BtnClose) BtnClose->AddListener([this] { Close(); });
    if (BtnPay) BtnPay->AddListener([this] { OnBtnPayClick(); });
  }
  if (TextTitle) TextTitle->SetText(Text("lucky_draw_tip_title"));
  if (TextContent) TextContent->SetText(Text("lucky_draw_tip_text"));
  if (TextUpgradeBefore)
    TextUpgradeBefore->SetText(PanelLuckyDraw::MultiplierText(data.beforeUpgrade));
  if (TextUpgradeAfter)
    TextUpgradeAfter->SetText(PanelLuckyDraw::MultiplierText(data.afterUpgrade));
  if (TextPayTitle) TextPayTitle->SetText(std::to_string(data.price));
}

// The target multiplier itself is stored, not an increase: with a price of 20 and an upgrade from
// 2 to 3, the balance drops by 20 and 3 is saved.
void PanelPopUpgrade::OnBtnPayClick() {
  const PanelPopUpgradeData& data = DataAs<PanelPopUpgradeData>();
  if (!SaveManager::CoinEnough(data.price)) return;  // nothing taken, the pop-up stays
  SaveManager::AddCoin(-data.price);
  SaveManager::SetLuckyDailyUpgrade(data.afterUpgrade);
  Close();
}

}  // namespace game
