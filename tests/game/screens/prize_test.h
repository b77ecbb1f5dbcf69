#pragma once

// The prize screens over the real level screen: the wheel, its multiplier offer and the slot,
// with the shipped tables or small ones put in their place.

#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "end_screens_test.h"
#include "engine/ui/panel_manager.h"
#include "game/data/template_manager.h"
#include "game/screens/panel_game_over.h"
#include "game/screens/panel_lucky_draw.h"
#include "game/screens/panel_pop_award.h"
#include "game/screens/panel_pop_slot.h"
#include "game/screens/panel_pop_upgrade.h"

namespace screens_test {

class PrizeTest : public EndScreensTest {
 protected:
  // The tables again, with `wheel` and `slot` (table texts, CR LF rows) in place of the
  // shipped ones where given.
  void UseTables(std::optional<std::string> wheel, std::optional<std::string> slot) {
    const auto dir = AssetsDir();
    auto fault = game::TemplateManager::Instance().LoadAllDatas(
        [&](std::string_view name) -> std::optional<std::string> {
          if (name == "Template/WheelTemplate" && wheel) return wheel;
          if (name == "Template/SlotTemplate" && slot) return slot;
          std::ifstream in(dir / (std::string(name) + ".txt"), std::ios::binary);
          if (!in) return std::nullopt;
          std::stringstream text;
          text << in.rdbuf();
          return text.str();
        });
    ASSERT_FALSE(fault) << fault->ToString();
  }

  static std::string Table(std::string_view header, std::string_view rows) {
    std::string out = std::string(header);
    out += rows;
    return out;
  }

  static constexpr std::string_view kWheelHeader =
      "id|magnification|upgradeDiamond|reward|count|prob\r\nint|int|int|int[]|int[]|float[]\r\n"
      "tier|multiplier|price|items|amounts|weights\r\n";
  static constexpr std::string_view kSlotHeader =
      "id|magnification|prob\r\nint|int|float\r\noutcome|diamonds|weight\r\n";

  // Three tiers whose draws always land on slot 0: 20 diamonds a multiplier.
  static std::string SureWheel() {
    return Table(kWheelHeader,
                 "1|1|0|1,3|20,1|1,0\r\n2|2|30|1,3|20,1|1,0\r\n3|3|40|1,3|20,1|1,0\r\n");
  }

  game::PanelLuckyDraw* OpenWheel() { return Open<game::PanelLuckyDraw>(); }

  // The wheel's draw button pressed, and the spin and the pause after it played out.
  void Spin(game::PanelLuckyDraw& wheel) {
    Press(wheel, "BtnDraw");
    engine->TickSeconds(game::PanelLuckyDraw::kSpinSeconds +
                        game::PanelLuckyDraw::kPrizeDelaySeconds + 0.1);
  }

  // The rewards the open pop-up lists.
  std::vector<game::AwardData> AwardList() {
    game::PanelPopAward* pop = Award();
    auto data = pop ? std::dynamic_pointer_cast<game::PanelPopAwardData>(pop->data()) : nullptr;
    return data ? data->AwardDataList : std::vector<game::AwardData>{};
  }

  game::PanelPopAward* Award() {
    auto* pop = engine::PanelManager::Of().Get<game::PanelPopAward>();
    return pop && pop->isOpen() ? pop : nullptr;
  }
};

}  // namespace screens_test
