// The level bot plays real levels on real physics through injected touches only, and the
// autoplay report it feeds.

#include "game/review/level_bot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/ui/image.h"
#include "game/data/prop.h"
#include "game/level/level_screen_fixture.h"

namespace level_screen_test {
namespace {

using game::LevelBot;
using game::LevelBotLimits;
using game::LevelBotRecord;
using game::LevelScreen;

class LevelBotTest : public LevelScreenTest {
 protected:
  void SetUp() override {
    LevelScreenTest::SetUp();
    engine::EventBus::Of().Register<game::ShootStartEvent>(
        this, [this](game::ShootStartEvent&) { ++volleys; });
  }

  LevelBot* BotOnScene() {
    engine::GameObject* g = engine->scene().Find("LevelBot");
    return g ? g->GetComponent<LevelBot>() : nullptr;
  }

  int volleys = 0;
};

TEST_F(LevelBotTest, WinsASmallLevelThroughTouchesAlone) {
  Record(LevelScreen::GameOver);
  StartLevelText(FixtureMap("loop_win.txt"));
  const LevelBotRecord r = game::PlayLevelWithBot(*engine, 1, {20, 60 * 60 * 5});
  ASSERT_EQ(r.result, "win") << Log();
  EXPECT_EQ(Standing(), 0);
  EXPECT_EQ(r.turns, controller->ShootTimes);
  EXPECT_EQ(r.turns, volleys) << "every turn was a release on the aim line";
  EXPECT_EQ(r.score, controller->Score);
  EXPECT_GE(r.score, 50);
  EXPECT_EQ(r.stars, controller->StarCount);
  // The win can come mid-volley and stop the launcher; every earlier volley fired them all.
  EXPECT_GE(r.ballsFired, 50 * (r.turns - 1) + 1) << "each volley fires the starting balls";
  EXPECT_GT(r.frames, 0);
  EXPECT_GE(r.wallSeconds, 0);
  LevelBot* bot = BotOnScene();
  ASSERT_NE(bot, nullptr);
  EXPECT_EQ(bot->volleysAimed, r.turns);
}

// The wall comes down to the loss line in two turns. With a row-removal prop in hand the
// bot spends it when the danger warning shows and the level survives; without any prop (and
// no diamonds to buy one) the tap buys nothing and the level is lost.
class LevelBotWallTest : public LevelBotTest {
 protected:
  LevelBotRecord PlayTheWall(int removes, int quakes = 0) {
    Record(LevelScreen::ReBirth);
    Record(LevelScreen::GameOver);
    StartLevelText(FixtureMap("loop_lose.txt"));
    Hold(game::Prop::REMOVE, removes);
    Hold(game::Prop::QUAKE, quakes);
    Hold(game::Prop::ADDBALL, 0);
    game::SaveManager::AddCoin(-game::SaveManager::GetCoins());
    return game::PlayLevelWithBot(*engine, 1, {10, 60 * 60 * 3});
  }
  static void Hold(game::Prop prop, int count) {
    game::SaveManager::AddProp(prop, count - game::SaveManager::GetProp(prop));
  }
};

TEST_F(LevelBotWallTest, APropInHandIsSpentAtTheDangerRowsAndSavesTheLevel) {
  const LevelBotRecord r = PlayTheWall(1);
  EXPECT_EQ(r.result, "win") << Log();
  ASSERT_NE(BotOnScene(), nullptr);
  EXPECT_EQ(BotOnScene()->propsTapped, 1);
  EXPECT_EQ(game::SaveManager::GetProp(game::Prop::REMOVE), 0);
}

// With no row removal in hand the bot does not tap it in vain: the earthquake it holds goes.
TEST_F(LevelBotWallTest, OnlyAQuakeInHandIsSpentInstead) {
  PlayTheWall(0, 1);
  ASSERT_NE(BotOnScene(), nullptr);
  EXPECT_GE(BotOnScene()->propsTapped, 1);
  EXPECT_EQ(game::SaveManager::GetProp(game::Prop::QUAKE), 0);
}

TEST_F(LevelBotWallTest, WithoutAPropTheWallReachesTheBottom) {
  const LevelBotRecord r = PlayTheWall(0);
  EXPECT_EQ(r.result, "lose") << Log();
  EXPECT_EQ(r.turns, 2);
  ASSERT_NE(BotOnScene(), nullptr);
  EXPECT_GE(BotOnScene()->propsTapped, 1);
}

TEST_F(LevelBotTest, ALevelThatRunsPastItsLimitIsStuck) {
  StartLevelText(FixtureMap("loop_win.txt"));
  const LevelBotRecord r = game::PlayLevelWithBot(*engine, 1, {60, 40});
  EXPECT_EQ(r.result, "stuck");
  EXPECT_EQ(r.frames, 40);
}

// One brick low on the right: the chosen aim meets it, and the same seed gives the same aim.
TEST_F(LevelBotTest, AimsAtTheBricksAndRepeatsItselfForTheSameSeed) {
  StartLevel({{1, 5, 9, 2}});
  auto& a = engine->scene().CreateObject("BotA").AddComponent<LevelBot>();
  auto& b = engine->scene().CreateObject("BotB").AddComponent<LevelBot>();
  const float angle = a.ChooseAngle();
  EXPECT_EQ(b.ChooseAngle(), angle);
  const float r = angle * 3.14159265f / 180.0f;
  EXPECT_GT(a.ScorePath({std::cos(r), std::sin(r)}), 0);
  EXPECT_LT(angle, 90) << "the brick stands right of the launch point";
  EXPECT_EQ(a.ScorePath({0, 1}), 0) << "straight up meets no brick";
}

// A screen over the level screen is moved on by a tap on its button, not by a call.
class PanelCover : public engine::PanelBase {
 public:
  static constexpr std::string_view kPanelName = "PanelCover";
  int clicks = 0;

 protected:
  void OnInit() override {
    engine::GameObject& btn = gameObject().scene().CreateObject("BtnOk", &gameObject());
    btn.transform().SetSizeDelta({300, 120});
    btn.transform().SetAnchoredPosition({0, -400});
    btn.AddComponent<engine::Image>();
    btn.AddComponent<engine::Button>().AddListener([this] {
      ++clicks;
      engine::PanelManager::Of().Close(*this);
    });
  }
};

TEST_F(LevelBotTest, WaitsWhileAScreenCoversTheLevel) {
  StartLevelText(FixtureMap("loop_win.txt"));
  auto* cover = engine::PanelManager::Of().Open<PanelCover>();
  ASSERT_NE(cover, nullptr);
  auto& bot = engine->scene().CreateObject("Bot").AddComponent<LevelBot>();
  engine->TickFrames(120);
  EXPECT_TRUE(cover->isOpen()) << "a covering screen is left to the screen bot";
  EXPECT_EQ(cover->clicks, 0);
  EXPECT_EQ(bot.volleysAimed, 0);
  EXPECT_EQ(controller->ShootTimes, 0) << "no volley while the screen covered the level";
  engine::PanelManager::Of().Close(*cover);
  TickUntil([&] { return controller->ShootTimes > 0; }, 600);
  EXPECT_EQ(controller->ShootTimes, 1) << "the bot aims once the level is on top again";
}

TEST_F(LevelBotTest, TheReportHoldsEveryFieldOfEveryLevel) {
  LevelBotRecord won{3, "win", 4, 170, 2, 2400, 212, 0.25};
  LevelBotRecord stuck{4, "stuck", 61, 10, 1, 36000, 3050, 1.5};
  stuck.attempts = 3;
  won.residentMB = 84.26;
  won.frameTimes = {2.5, 7.25, 9.125};
  const auto report = nlohmann::json::parse(game::LevelBotReportJson({won, stuck}, 7));
  EXPECT_EQ(report["seed"], 7);
  ASSERT_EQ(report["levels"].size(), 2u);
  const auto& first = report["levels"][0];
  EXPECT_EQ(first["level"], 3);
  EXPECT_EQ(first["result"], "win");
  EXPECT_EQ(first["turns"], 4);
  EXPECT_EQ(first["score"], 170);
  EXPECT_EQ(first["stars"], 2);
  EXPECT_EQ(first["frames"], 2400);
  EXPECT_EQ(first["balls_fired"], 212);
  EXPECT_DOUBLE_EQ(first["wall_seconds"].get<double>(), 0.25);
  EXPECT_EQ(first["attempts"], 1);
  EXPECT_DOUBLE_EQ(first["resident_mb"].get<double>(), 84.3);
  EXPECT_DOUBLE_EQ(first["frame_ms_median"].get<double>(), 2.5);
  EXPECT_DOUBLE_EQ(first["frame_ms_p99"].get<double>(), 7.25);
  EXPECT_DOUBLE_EQ(first["frame_ms_max"].get<double>(), 9.125);
  EXPECT_EQ(report["levels"][1]["result"], "stuck");
  EXPECT_EQ(report["levels"][1]["attempts"], 3);
  EXPECT_EQ(nlohmann::json::parse(game::LevelBotReportJson({}, 1))["levels"].size(), 0u);
}

}  // namespace
}  // namespace level_screen_test
