/*
 * Plays the slot pop-up from the weighted draw to the paid diamonds. Some tests put in a small
 * table and a fixed seed, so that shares and reel texts can be worked out beforehand; others go by
 * taps from a stage's result panel. Time moves by engine ticks, so a test must tick past an
 * animation before it looks at what follows.
 */
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/ui/button.h"
#include "engine/ui/panel_manager.h"
#include "game/data/draw_odds.h"
#include "prize_test.h"

namespace screens_test {
namespace {

using game::PanelPopSlot;
using game::SaveManager;

class SlotTest : public PrizeTest {
 protected:
  // Each row is an id, a payout and a weight; the weights add up to 100 and so read as percent.
  static std::string SmallSlot() { return Table(kSlotHeader, "1|5|50\r\n2|10|30\r\n3|20|20\r\n"); }

  // Opens the result panel of a won stage, ticks until its slot button has slid in, then taps it.
  // The slot is returned and the result panel is handed back through `result`.
  PanelPopSlot& WonStageSlot(game::PanelGameOver*& result) {
    auto data = std::make_shared<game::PanelGameOverData>();
    data->GameWin = true;
    data->StarCount = 2;
    result = Open<game::PanelGameOver>(data);
    engine->TickSeconds(game::PanelGameOver::kSlotSlideSeconds);
    Tap(*result, "BtnSlot");
    auto* slot = engine::PanelManager::Of().Get<PanelPopSlot>();
    EXPECT_TRUE(slot && slot->isOpen());
    return *slot;
  }
};

TEST_F(SlotTest, EachPayoutComesAsOftenAsItsWeightSays) {
  UseTables(std::nullopt, SmallSlot());
  SetRecord(8, 0);
  auto* slot = Open<PanelPopSlot>();
  engine->random().Seed(20240330);
  std::map<int, int> seen;
  // For the 50 percent row the standard deviation over 10000 pulls is 0.5 points, so the tolerance
  // of 2.0 below is four deviations wide.
  constexpr int kPulls = 10000;
  for (int i = 0; i < kPulls; ++i) ++seen[slot->ChooseAward()];
  const std::map<int, double> shares = {{5, 50.0}, {10, 30.0}, {20, 20.0}};
  EXPECT_EQ(seen.size(), shares.size());
  for (auto [payout, share] : shares)
    EXPECT_NEAR(100.0 * seen[payout] / kPulls, share, 2.0) << payout << " diamonds";
}

// A draw that lands on the very total of the weights takes the last row, never nothing.
TEST(DrawOddsTest, TheTotalItselfTakesTheLastEntryWithWeight) {
  using game::DrawOdds;
  struct Case {
    std::vector<float> weights;
    float r;
    std::size_t pick;
  };
  // A draw on a boundary belongs to the next row: 49.99 gives row 0, 50 gives row 1. Rows of
  // weight 0 are passed over at both ends: {0, 3} at 0 gives row 1, and so does {50, 30, 0} at its
  // total of 80.
  const Case cases[] = {
      {{50, 30, 20}, 0, 0},   {{50, 30, 20}, 49.99f, 0},    {{50, 30, 20}, 50, 1},
      {{50, 30, 20}, 100, 2}, {{50, 30, 20}, 100.5f, 2},    {{50, 30, 0}, 80, 1},
      {{0, 3}, 0, 1},         {{0, 0}, 0, DrawOdds::kNone}, {{}, 0, DrawOdds::kNone},
  };
  for (const Case& c : cases) EXPECT_EQ(DrawOdds::Pick(c.weights, c.r), c.pick) << c.r;
}

// The reel shows 50, then every payout in table order twice, then stops on the drawn one;
// touches are off until the reward pop-up replaces the slot.
TEST_F(SlotTest, TheReelRunsThroughTheTableTwiceAndStopsOnThePayout) {
  UseTables(std::nullopt, SmallSlot());
  SetRecord(8, 0);
  auto* slot = Open<PanelPopSlot>();
  engine->TickSeconds(engine::PanelBase::kShowSeconds);
  engine->random().Seed(3);
  Press(*slot, "BtnRock");
  EXPECT_TRUE(engine::PanelManager::Of().isBlocking());
  std::vector<std::string> shown;
  // Capped at 300 frames, so a reel that doesn't stop fails the check below and can't hang the
  // test.
  for (int frame = 0; frame < 5 * 60 && slot->isOpen(); ++frame) {
    const std::string now = slot->CellText->text();
    if (shown.empty() || shown.back() != now) shown.push_back(now);
    engine->Tick();
  }
  ASSERT_FALSE(slot->isOpen());
  EXPECT_FALSE(engine::PanelManager::Of().isBlocking());
  ASSERT_NE(Award(), nullptr);
  ASSERT_EQ(AwardList().size(), 1u);
  const int paid = AwardList()[0].count;
  std::vector<std::string> expected = {"50", "5", "10", "20", "5", "10", "20"};
  // `shown` holds changes of text. The second lap ends on 20, so a payout of 20 adds no entry,
  // while a payout of 5 adds an eighth.
  if (expected.back() != std::to_string(paid)) expected.push_back(std::to_string(paid));
  EXPECT_EQ(shown, expected);
}

// Through touches: a won stage, its slot, the pull, the claim. One diamond reward, added once;
// the stage's slot button is gone afterwards.
TEST_F(SlotTest, AWonStagesPullPaysItsDiamondsOnce) {
  SetRecord(8, 10);
  game::PanelGameOver* result = nullptr;
  PanelPopSlot& slot = WonStageSlot(result);
  EXPECT_FALSE(Shown(*result, "BtnSlot"));
  Tap(slot, "BtnRock");
  engine->TickSeconds(0.3 + 0.2 * 7 + 1.0 + 0.1);
  game::PanelPopAward* pop = Award();
  ASSERT_NE(pop, nullptr);
  ASSERT_EQ(AwardList().size(), 1u);
  const game::AwardData award = AwardList()[0];
  EXPECT_EQ(award.itemTemplate.id, "1");
  EXPECT_GT(award.count, 0);
  EXPECT_EQ(SaveManager::GetCoins(), 10) << "nothing is added before the claim";
  Tap(*pop, "BtnAwardGet");
  EXPECT_EQ(SaveManager::GetCoins(), 10 + award.count);
  EXPECT_TRUE(result->isOpen());
  EXPECT_FALSE(Shown(*result, "BtnSlot"));
  EXPECT_EQ(SaveManager::GetCoins(), 10 + award.count);
}

TEST_F(SlotTest, ALostStageOffersNeitherSlotNorWheelAndAFlagOfFalseDoesNothing) {
  SetRecord(8, 0);
  auto data = std::make_shared<game::PanelGameOverData>();
  data->GameWin = false;
  auto* result = Open<game::PanelGameOver>(data);
  EXPECT_FALSE(Shown(*result, "BtnSlot"));
  EXPECT_FALSE(Shown(*result, "BtnLuckyDraw"));
  // Called directly, because the hidden button can't be tapped.
  result->OnBtnSlot(false);
  EXPECT_FALSE(IsOpen<PanelPopSlot>());
}

}  // namespace
}  // namespace screens_test
