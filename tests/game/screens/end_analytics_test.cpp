// What the level screen and the screens after it report to analytics, through their own
// buttons and steps, in a product build with the player's consent.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "end_screens_test.h"
#include "game/analytics/analytic_manager.h"
#include "game/data/award_data.h"
#include "game/data/remote_config_manager.h"
#include "game/data/save_flags.h"
#include "game/data/test_manager.h"
#include "game/level/game_controller.h"
#include "game/level/game_state.h"
#include "game/level/level_screens.h"
#include "game/screens/panel_booster_detail.h"
#include "game/screens/panel_booster_faq.h"
#include "game/screens/panel_game_over.h"
#include "game/screens/panel_pause.h"
#include "game/screens/panel_pop_award.h"
#include "game/screens/panel_rebirth.h"

namespace screens_test {
namespace {

using game::AnalyticOutcome;
using game::AnalyticParams;
using game::SaveManager;

// Collects each analytics outcome in the order it is reported, so a test can compare names and
// parameters after pressing a real button.
class EndAnalyticsTest : public EndScreensTest {
 protected:
  void SetUp() override {
    EndScreensTest::SetUp();
    // The product switch and the consent are in place before InitSDK, so the reports run under the
    // conditions of a product build.
    engine->scene().CreateObject("Switches").AddComponent<game::TestManager>().product = true;
    SaveManager::SetBool(game::SaveFlags::kGdpr, true);
    game::AnalyticManager& analytics = game::AnalyticManager::Instance();
    analytics.SetObserver([this](const AnalyticOutcome& o) { sent.push_back(o); });
    analytics.InitSDK();
    // Waits for the remote configuration and ticks once, so that start-up reports arrive now and
    // are cleared instead of turning up in a test.
    game::RemoteConfigManager::Instance().service()->WaitIdle(std::chrono::seconds(10));
    engine->Tick();
    sent.clear();
  }

  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& o : sent) names.push_back(o.name);
    return names;
  }

  // Opens a panel and hands it back as a reference, so that a case can press one of its buttons in
  // the same expression.
  template <class P>
  P& Shown(std::shared_ptr<engine::PanelData> data = nullptr) {
    P* panel = Open<P>(std::move(data));
    EXPECT_NE(panel, nullptr);
    return *panel;
  }

  std::vector<AnalyticOutcome> sent;
};

TEST_F(EndAnalyticsTest, AWonStageReportsItsEndThenTheStageReached) {
  SetRecord(7);
  level->controller->StarCount = 2;
  level->controller->ChangeState(game::GameState::NEXT);
  level->GameWin();
  // The two events name different stages: the end carries the stage just won, 7, while the second
  // has the stage reached, 8, in its name.
  ASSERT_EQ(Names(), (std::vector<std::string>{"level_clear", "Level_clear_8"}));
  EXPECT_EQ(*sent[0].params, (AnalyticParams{{"level", 7}, {"result", true}, {"star", 2}}));
}

TEST_F(EndAnalyticsTest, ALostStageReportsTheStageItWasOn) {
  struct Case {
    const char* what;
    std::function<void()> lose;
  };
  const Case cases[] = {
      {"lost after a revive",
       [this] {
         // With a revive already used, the death ends the stage and reports it at once.
         level->controller->ReBirthTimes = 1;
         level->GameDead();
       }},
      {"revive declined",
       [this] {
         game::LevelScreens::Of().Open(game::LevelScreen::ReBirth);
         engine->TickFrames(1);
         // Closing the revive page counts as declining, so the loss is reported from here. The
         // frame before it lets the page start.
         engine::PanelManager::Of().Get<game::PanelReBirth>()->OnBtnClose();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetRecord(4);
    level->controller->StarCount = 1;
    // Drops what the previous case and the new record may have reported, so the comparison sees
    // only this loss.
    sent.clear();
    c.lose();
    ASSERT_EQ(Names(), std::vector<std::string>{"level_clear"});
    EXPECT_EQ(*sent[0].params, (AnalyticParams{{"level", 4}, {"result", false}, {"star", 1}}));
    // A loss leaves the saved stage where it was, so the second case and the player stay on stage
    // 4.
    EXPECT_EQ(SaveManager::GetLevel(), 4);
  }
}

TEST_F(EndAnalyticsTest, ARewardOfTwoPropsReportsTheProp) {
  SetRecord(9);
  auto data = std::make_shared<game::PanelPopAwardData>();
  data->AwardDataList = {game::AwardData::Init(static_cast<int>(game::Prop::ADDBALL), 2)};
  Press(Shown<game::PanelPopAward>(data), "BtnAwardGet");
  // An amount of two still gives a single event, and its parameters carry the prop's number but
  // not the amount.
  ASSERT_EQ(Names(), std::vector<std::string>{"prop_used"});
  EXPECT_EQ(*sent[0].params,
            (AnalyticParams{{"level", 9}, {"type", static_cast<int>(game::Prop::ADDBALL)}}));
}

// One press or one page, one catalogue event.
TEST_F(EndAnalyticsTest, ButtonsAndPagesReportTheirEvent) {
  struct Case {
    const char* event;
    std::function<void()> act;
  };
  const Case cases[] = {
      {"click_golden_aim", [this] { Press(*level, "BtnGoldAim"); }},
      {"click_add_ball", [this] { Press(*level, "BtnAddBall"); }},
      {"click_rocket", [this] { Press(*level, "BtnQuake"); }},
      {"click_remove", [this] { Press(*level, "BtnRemove"); }},
      {"click_pause_restart", [this] { Press(Shown<game::PanelPause>(), "BtnRestart"); }},
      {"click_pause_home", [this] { Press(Shown<game::PanelPause>(), "BtnHome"); }},
      {"click_win_streak_faq", [this] { Shown<game::PanelBoosterFAQ>(); }},
      {"click_win_strak_booster_faq", [this] { Shown<game::PanelBoosterDetail>(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.event);
    SetRecord(3, 1000);
    sent.clear();
    c.act();
    ASSERT_FALSE(sent.empty());
    // Only the first event is compared, so an action may report more after it. The name must match
    // letter for letter.
    EXPECT_EQ(sent[0].name, c.event);
    EXPECT_FALSE(sent[0].params.has_value());
    EXPECT_TRUE(sent[0].DeliveredTo("app"));
    // Closes whatever the action opened on top of the level screen, so the next case presses the
    // level's buttons with nothing above them. The level itself stays open.
    while (engine::PanelBase* top = engine::PanelManager::Of().Top()) {
      if (top == level) break;
      engine::PanelManager::Of().Close(*top);
    }
  }
}

TEST_F(EndAnalyticsTest, TheResultScreenReportsItsButtonsAndTheChest) {
  // Opens the result page as the end of a stage would, with one star. The saved record is not
  // touched here, so each use sets it first.
  auto result = [this](bool win) -> game::PanelGameOver& {
    auto data = std::make_shared<game::PanelGameOverData>();
    data->GameWin = win;
    data->StarCount = 1;
    return Shown<game::PanelGameOver>(data);
  };
  SetRecord(4);
  Press(result(false), "BtnRestart");
  SetRecord(4);
  Press(result(false), "BtnHome");
  EXPECT_EQ(Names(), (std::vector<std::string>{"click_defeat_restart", "click_defeat_home"}));

  // Stage 3 won (the counter already at 4): the first chest (stage 5) is only shown; stage 5
  // won: it is claimed.
  game::LevelScreenLink::OpenLevel();
  // Opening the level again may report events of its own; they are dropped so that only the
  // chest's remain.
  sent.clear();
  SetRecord(4);
  result(true).BtnOpenBox();
  SetRecord(6);
  // The same call as before, but the record of 6 means stage 5 is won, so the event changes from
  // showing the chest to claiming it.
  result(true).BtnOpenBox();
  EXPECT_EQ(Names(), (std::vector<std::string>{"open_stage_chest", "click_stage_chest"}));
}

TEST_F(EndAnalyticsTest, ARevivalReportsTheDeathThenTheRevive) {
  // Entering the DEAD state reports the death by itself; the revive is reported only when its
  // event is sent.
  level->controller->ChangeState(game::GameState::DEAD);
  game::OnGameReBirthEvent revive;
  engine::EventBus::Of().Send(revive);
  EXPECT_EQ(Names(), (std::vector<std::string>{"death", "click_revive"}));
}

}  // namespace
}  // namespace screens_test
