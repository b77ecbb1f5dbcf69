/*
 * Checks the coin counter against the saved total: how its number runs, its scale pulses and its
 * diamonds fly when coins are gained or spent. Each test starts with a counter showing 500,
 * changes the total through SaveManager and ticks to chosen moments. The burst flag lives in the
 * shared status, not in the counter, so one counter's burst can hold back another's.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "game/data/save_manager.h"
#include "game/data/status_manager.h"
#include "game/level/level_screens.h"
#include "game/screens/btn_coin.h"
#include "game/screens/level_screen_link.h"
#include "screens_test.h"

namespace screens_test {
namespace {

using game::SaveManager;

class BtnCoinTest : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    StartManagers();
    // Adds the difference to reach exactly 500 from any saved total. It comes before the counter
    // exists, so nothing animates.
    SaveManager::AddCoin(500 - SaveManager::GetCoins());
    coin = MakeCounter();
  }

  // The new counter shows the total of the moment it starts, so set the coins first. The tick is
  // needed for it to hear later changes.
  game::BtnCoin* MakeCounter() {
    engine::GameObject& canvas = engine->scene().CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    engine::GameObject* g = engine->Get<engine::ResourceLoader>().Instantiate("btncoin", &canvas);
    EXPECT_NE(g, nullptr);
    engine->Tick();  // Start: shows the total and listens
    return g ? g->GetComponent<game::BtnCoin>() : nullptr;
  }

  std::string Shown(game::BtnCoin& c) {
    return c.gameObject().Find("TxtCoin")->GetComponent<engine::Text>()->text();
  }
  float Scale(game::BtnCoin& c) { return c.transform().localScale().x; }
  bool InBurst() { return SaveManager::Status().inCoinAnim; }

  game::BtnCoin* coin = nullptr;
};

TEST_F(BtnCoinTest, SpendingCountsDownWithoutPulseOrBurst) {
  ASSERT_NE(coin, nullptr);
  EXPECT_EQ(Shown(*coin), "500");
  SaveManager::AddCoin(-200);
  engine->TickSeconds(0.5);
  const int halfway = std::stoi(Shown(*coin));
  EXPECT_LT(halfway, 500);
  EXPECT_GT(halfway, 300);
  EXPECT_FLOAT_EQ(Scale(*coin), 1);
  EXPECT_FALSE(InBurst());
  // Now 1.05 s after the spending, just past the end of the count.
  engine->TickSeconds(0.55);
  EXPECT_EQ(Shown(*coin), "300");
  EXPECT_EQ(coin->diamondsSent(), 0);
}

TEST_F(BtnCoinTest, AGainOfOneStillSendsFiveDiamondsAndPulses) {
  ASSERT_NE(coin, nullptr);
  SaveManager::AddCoin(1);
  EXPECT_TRUE(InBurst());
  engine->TickSeconds(0.2);
  EXPECT_NEAR(Scale(*coin), 1.2f, 1e-3);
  EXPECT_GE(CountObjects("efx_add_coins"), 1);
  engine->TickSeconds(1.0);
  EXPECT_EQ(coin->diamondsSent(), 5);
  EXPECT_FALSE(InBurst());
  EXPECT_EQ(Shown(*coin), "501");
  // Brings the time to 2.05 s after the gain, when the pulse is over.
  engine->TickSeconds(0.85);
  EXPECT_FLOAT_EQ(Scale(*coin), 1);
}

TEST_F(BtnCoinTest, TwoGainsCountAndPulseTwiceButFlyOneBurst) {
  ASSERT_NE(coin, nullptr);
  SaveManager::AddCoin(10);
  engine->TickSeconds(0.3);
  SaveManager::AddCoin(20);
  engine->TickSeconds(1.05);
  EXPECT_EQ(Shown(*coin), "530");
  // The second pulse started 0.3 s later, so it is still running when the first would end.
  engine->TickSeconds(0.75);  // 2.1 s after the first gain
  EXPECT_GT(Scale(*coin), 1.0f);
  // 2.4 s after the first gain and 2.1 s after the second, so the later pulse has ended too.
  engine->TickSeconds(0.3);
  EXPECT_FLOAT_EQ(Scale(*coin), 1);
  // The second gain came while the first burst was still flying, so it added no diamonds of its
  // own.
  EXPECT_EQ(coin->diamondsSent(), 5);
}

TEST_F(BtnCoinTest, TheLevelScreensMutedCounterShowsTheTotalWhenRefreshed) {
  ASSERT_NE(coin, nullptr);
  game::LevelScreenLink::Connect();
  game::LevelScreens& screens = game::LevelScreens::Of();
  screens.muteCoins(coin->gameObject());
  SaveManager::AddCoin(40);
  engine->TickSeconds(1.1);
  EXPECT_EQ(Shown(*coin), "500");
  EXPECT_EQ(coin->diamondsSent(), 0);
  screens.unmuteCoins(coin->gameObject());
  screens.refreshCoins(coin->gameObject());
  EXPECT_EQ(Shown(*coin), "540");
  SaveManager::AddCoin(-40);
  engine->TickSeconds(1.1);
  EXPECT_EQ(Shown(*coin), "500");
}

TEST_F(BtnCoinTest, ACounterHiddenMidBurstLetsTheNextOneBurst) {
  ASSERT_NE(coin, nullptr);
  SaveManager::AddCoin(5);
  engine->TickSeconds(0.3);
  coin->gameObject().SetActive(false);
  // Hiding must release the shared flag, or no later counter could start a burst.
  EXPECT_FALSE(InBurst());
  game::BtnCoin* other = MakeCounter();
  SaveManager::AddCoin(5);
  engine->TickSeconds(1.2);
  EXPECT_EQ(other->diamondsSent(), 5);
  EXPECT_FALSE(InBurst());
  // The hidden one kept its number without animating.
  EXPECT_EQ(Shown(*coin), "510");
  // Two of the five had left by 0.3 s; hiding stopped the rest.
  EXPECT_EQ(coin->diamondsSent(), 2);
}

}  // namespace
}  // namespace screens_test
