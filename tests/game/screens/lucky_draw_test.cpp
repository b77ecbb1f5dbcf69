#include <cmath>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/panel_manager.h"
#include "game/screens/img_lucky_draw.h"
#include "game/screens/panel_home.h"
#include "prize_test.h"

namespace screens_test {
namespace {

using game::PanelLuckyDraw;
using game::PanelPopUpgrade;
using game::SaveManager;

class LuckyDrawTest : public PrizeTest {
 protected:
  // The amount slot i of the wheel shows.
  static std::string SlotText(PanelLuckyDraw& wheel, std::size_t i) {
    auto* text = wheel.ObjAwardList[i]->GetComponentInChildren<engine::Text>(true);
    return text ? text->text() : "<none>";
  }
};

// The draw button through a day: free while draws are left, then 100 diamonds, or nothing
// at all with fewer.
TEST_F(LuckyDrawTest, TheDayFreeDrawsThenPaidOnesThenNone) {
  struct Case {
    int drawsMade;
    int coins;
    const char* caption;
    bool draws;
    int coinsAfter;
  };
  const std::string free = Localised("common_free");
  const Case cases[] = {
      {0, 0, "15/15", true, 0},      // a fresh day: free
      {14, 0, "1/15", true, 0},      // the last free one
      {15, 250, "0/15", true, 150},  // the sixteenth takes 100
      {15, 99, "0/15", false, 99},   // too few diamonds: nothing happens
      {40, 100, "0/15", true, 0},    // never a negative count
  };
  for (const Case& c : cases) {
    SetRecord(7, c.coins);
    SaveManager::SetLuckyDailyTime(c.drawsMade);
    PanelLuckyDraw* wheel = OpenWheel();
    ASSERT_NE(wheel, nullptr);
    const std::string label = std::to_string(c.drawsMade) + " made, " + std::to_string(c.coins);
    EXPECT_EQ(TextOf(*wheel, "TextFreeTimes"),
              game::TextUtils::FormatMulitText("lucky_draw_text", std::string(c.caption)))
        << label;
    const bool paid = c.drawsMade >= 15;
    EXPECT_EQ(TextOf(*wheel, "TextDrawTitle"), paid ? "100" : free) << label;
    EXPECT_EQ(Shown(*wheel, "ImgDrawIcon"), paid) << label;
    Press(*wheel, "BtnDraw");
    EXPECT_EQ(wheel->OnDrawing(), c.draws) << label;
    EXPECT_EQ(SaveManager::GetCoins(), c.coinsAfter) << label;
    EXPECT_EQ(SaveManager::GetLuckyDailyTime(), c.drawsMade + (c.draws ? 1 : 0)) << label;
    engine->TickSeconds(PanelLuckyDraw::kSpinSeconds + PanelLuckyDraw::kPrizeDelaySeconds + 0.1);
    EXPECT_EQ(Award() != nullptr, c.draws) << label;
    if (Award()) Award()->OnBtnAwardGetClick();
    wheel->Close();
    engine->TickFrames(2);
  }
}

TEST_F(LuckyDrawTest, ABoughtMultiplierPaysOnceThenTheWheelReadsX1) {
  UseTables(SureWheel(), std::nullopt);
  SetRecord(7, 0);
  SaveManager::SetLuckyDailyUpgrade(3);
  PanelLuckyDraw* wheel = OpenWheel();
  ASSERT_NE(wheel, nullptr);
  EXPECT_EQ(TextOf(*wheel, "TextUpgrade"), "x3.0");
  EXPECT_EQ(SlotText(*wheel, 0), "x60");
  Spin(*wheel);
  ASSERT_NE(Award(), nullptr);
  ASSERT_EQ(Award()->CellAwardList.size(), 1u);
  Award()->OnBtnAwardGetClick();
  EXPECT_EQ(SaveManager::GetCoins(), 60);
  EXPECT_EQ(TextOf(*wheel, "TextUpgrade"), "x1.0");
  EXPECT_EQ(SlotText(*wheel, 0), "x20");
  EXPECT_EQ(SaveManager::GetLuckyDailyUpgrade(), 1);
}

TEST_F(LuckyDrawTest, TheTopMultiplierReadsMaxAndItsButtonDoesNothing) {
  UseTables(SureWheel(), std::nullopt);
  SetRecord(7, 500);
  SaveManager::SetLuckyDailyUpgrade(3);
  PanelLuckyDraw* wheel = OpenWheel();
  EXPECT_EQ(TextOf(*wheel, "TextUpgradeTitle"), Localised("common_max"));
  Press(*wheel, "BtnUpgrade");
  EXPECT_FALSE(IsOpen<PanelPopUpgrade>());
  EXPECT_EQ(SaveManager::GetCoins(), 500);
}

// The offer of the next multiplier: closing it keeps the multiplier, paying without the
// diamonds takes nothing, paying with them raises it one step.
TEST_F(LuckyDrawTest, TheUpgradeOfferSellsOneStep) {
  UseTables(SureWheel(), std::nullopt);
  SetRecord(7, 20);
  PanelLuckyDraw* wheel = OpenWheel();
  EXPECT_EQ(TextOf(*wheel, "TextUpgradeTitle"), Localised("lucky_draw_btn_bet"));
  Press(*wheel, "BtnUpgrade");
  auto* offer = engine::PanelManager::Of().Get<PanelPopUpgrade>();
  ASSERT_TRUE(offer && offer->isOpen());
  EXPECT_EQ(TextOf(*offer, "TextUpgradeBefore"), "x1.0");
  EXPECT_EQ(TextOf(*offer, "TextUpgradeAfter"), "x2.0");
  EXPECT_EQ(TextOf(*offer, "TextPayTitle"), "30");
  Press(*offer, "BtnClose");
  EXPECT_EQ(wheel->Upgrade(), 1);
  EXPECT_EQ(TextOf(*wheel, "TextUpgrade"), "x1.0");

  Press(*wheel, "BtnUpgrade");
  Press(*offer, "BtnPay");  // 20 diamonds of 30
  EXPECT_TRUE(offer->isOpen());
  EXPECT_EQ(SaveManager::GetCoins(), 20);
  SaveManager::AddCoin(30);
  Press(*offer, "BtnPay");
  EXPECT_FALSE(offer->isOpen());
  EXPECT_EQ(SaveManager::GetCoins(), 20);
  EXPECT_EQ(SaveManager::GetLuckyDailyUpgrade(), 2);
  EXPECT_EQ(wheel->Upgrade(), 2);
  EXPECT_EQ(SlotText(*wheel, 0), "x40");
}

// Until the prize pop-up opens, touches go nowhere: the close button cannot end the spin.
TEST_F(LuckyDrawTest, TouchesAreOffWhileTheWheelTurns) {
  SetRecord(7, 0);
  PanelLuckyDraw* wheel = OpenWheel();
  Press(*wheel, "BtnDraw");
  EXPECT_TRUE(engine::PanelManager::Of().isBlocking());
  Tap(*wheel, "BtnClose");
  EXPECT_TRUE(wheel->isOpen());
  EXPECT_FALSE(wheel->BtnDraw->interactable());
  engine->TickSeconds(PanelLuckyDraw::kSpinSeconds + PanelLuckyDraw::kPrizeDelaySeconds);
  EXPECT_FALSE(engine::PanelManager::Of().isBlocking());
  EXPECT_TRUE(wheel->BtnDraw->interactable());
  EXPECT_NE(Award(), nullptr);
}

// The wheel at rest after a draw of slot k has slot k straight above the hub, under the
// pointer, for every slot of every tier, and for a wheel of seven slots, where whole-degree
// slot widths would drift.
TEST_F(LuckyDrawTest, TheWheelStopsWithTheChosenSlotUnderThePointer) {
  auto check = [&](const char* label) {
    SaveManager::SetLuckyDailyUpgrade(1);
    PanelLuckyDraw* wheel = OpenWheel();
    const int tiers = static_cast<int>(game::TemplateManager::Instance().GetWheelTemplate().size());
    for (int tier = 1; tier <= tiers; ++tier) {
      wheel->SetUpgrade(tier);
      const int n = static_cast<int>(wheel->awards().size());
      ASSERT_GT(n, 0);
      for (int k = 0; k < n; ++k) {
        wheel->ImgWheel->transform().SetLocalRotation(PanelLuckyDraw::RestAngle(k, n));
        const engine::Vec2 hub = wheel->ImgWheel->transform().position();
        const engine::Vec2 at = wheel->ObjAwardList[k]->transform().position();
        const float degrees = std::atan2(at.x - hub.x, at.y - hub.y) * 180.0f / 3.14159265f;
        EXPECT_NEAR(degrees, 0.0f, 0.01f) << label << " tier " << tier << " slot " << k;
        EXPECT_GT(at.y, hub.y) << label << " tier " << tier << " slot " << k;
      }
    }
    wheel->Close();
    engine->TickFrames(1);
  };
  check("shipped wheel");
  UseTables(Table(kWheelHeader, "1|1|0|1,1,1,1,1,1,1|1,2,3,4,5,6,7|1,1,1,1,1,1,1\r\n"),
            std::nullopt);
  check("seven slots");
}

// The home entry: its dot while free draws remain, gone once they are used, looked at again
// when the wheel closes; the flying picture plays on the way back.
TEST_F(LuckyDrawTest, TheHomeEntryShowsItsDotWhileFreeDrawsRemain) {
  SetRecord(7, 0);
  SaveManager::SetLuckyDailyTime(14);
  auto* home = Open<game::PanelHome>(std::make_shared<game::PanelHomeData>());
  ASSERT_NE(home, nullptr);
  ASSERT_NE(home->ImgLuckyDraw, nullptr);
  EXPECT_TRUE(Shown(*home, "ImgLuckyDrawPoint"));
  Tap(*home, "BtnLuckyDraw");
  auto* wheel = engine::PanelManager::Of().Get<PanelLuckyDraw>();
  ASSERT_TRUE(wheel && wheel->isOpen());
  Spin(*wheel);
  ASSERT_NE(Award(), nullptr);
  Tap(*Award(), "BtnAwardGet");
  Tap(*wheel, "BtnClose");
  EXPECT_FALSE(wheel->isOpen());
  EXPECT_TRUE(Shown(*home, "ImgLuckyDrawFly"));
  EXPECT_FALSE(Shown(*home, "ImgLuckyDrawPoint"));
  engine->TickSeconds(game::ImgLuckyDraw::kFlySeconds + 0.1);
  EXPECT_FALSE(Shown(*home, "ImgLuckyDrawFly"));
}

// A won stage's result offers the wheel; a spin through real touches hands its prize over
// and the claim adds it once.
TEST_F(LuckyDrawTest, AWonStageLeadsToASpinAndItsPrize) {
  UseTables(SureWheel(), std::nullopt);
  SetRecord(8, 0);
  auto data = std::make_shared<game::PanelGameOverData>();
  data->GameWin = true;
  data->StarCount = 3;
  auto* result = Open<game::PanelGameOver>(data);
  engine->TickSeconds(game::PanelGameOver::kSlotSlideSeconds);
  Tap(*result, "BtnLuckyDraw");
  auto* wheel = engine::PanelManager::Of().Get<PanelLuckyDraw>();
  ASSERT_TRUE(wheel && wheel->isOpen());
  Tap(*wheel, "BtnDraw");
  engine->TickSeconds(PanelLuckyDraw::kSpinSeconds + PanelLuckyDraw::kPrizeDelaySeconds);
  ASSERT_NE(Award(), nullptr);
  game::PanelPopAward* pop = Award();
  Tap(*pop, "BtnAwardGet");
  EXPECT_EQ(SaveManager::GetCoins(), 20);
  EXPECT_FALSE(pop->isOpen());
  Tap(*wheel, "BtnClose");
  EXPECT_TRUE(result->isOpen());
  EXPECT_EQ(SaveManager::GetCoins(), 20);
}

}  // namespace
}  // namespace screens_test
