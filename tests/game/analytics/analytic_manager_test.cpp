/*
 * Sends events through the analytics entry point and checks the outcome reported for each: its
 * name, its parameters, and either the services that took it or the reason it was dropped.
 * Analytics is started through the fixture, whose observer appends outcomes to one shared list in
 * the order they happen. Events come in directly, through the logging shortcuts, and as a side
 * effect of changes to the save state.
 */
#include "game/analytics/analytic_manager.h"

#include <gtest/gtest.h>

#include "analytics_fixture.h"
#include "game/analytics/analyic_logic.h"
#include "game/analytics/analytics_pipeline.h"
#include "game/data/prop.h"

namespace game {
namespace {

using namespace std::chrono_literals;

TEST_F(AnalyticsTest, ShortcutsBuildTheCatalogueEvents) {
  StartAnalytics({});
  // Starting logs events of its own, the start-up event among them. The list is emptied so that
  // the indexes below begin at the first shortcut.
  outcomes.clear();
  AnalyicLogic::logEvent(AnalyicType::click_revive);
  AnalyicLogic::logLevelClear(7, true, 3);
  AnalyicLogic::logPropUse(4, Prop::QUAKE);
  AnalyicLogic::logLuckDraw(2, "1001");
  AnalyicLogic::logSlots(40);
  AnalyicLogic::logSkin(AnalyicType::buy_skin, 203);
  AnalyicLogic::logLevelReached(8);
  ASSERT_EQ(outcomes.size(), 7u);
  EXPECT_EQ(outcomes[0].name, "click_revive");
  EXPECT_FALSE(outcomes[0].params.has_value());
  EXPECT_EQ(outcomes[1].name, "level_clear");
  EXPECT_EQ(*outcomes[1].params, (AnalyticParams{{"level", 7}, {"result", true}, {"star", 3}}));
  // The first 4 is the level passed in, the second is the number Prop::QUAKE is sent as.
  EXPECT_EQ(*outcomes[2].params, (AnalyticParams{{"level", 4}, {"type", 4}}));
  EXPECT_EQ(outcomes[3].name, "lucky_draw_result");
  EXPECT_EQ(*outcomes[3].params, (AnalyticParams{{"multiple", 2}, {"reward", "1001"}}));
  EXPECT_EQ(*outcomes[4].params, (AnalyticParams{{"gem", 40}}));
  EXPECT_EQ(outcomes[5].name, "buy_skin");
  EXPECT_EQ(*outcomes[5].params, (AnalyticParams{{"ball", 203}}));
  // The level reached is part of the event's name, so reaching 8 gives Level_clear_8.
  EXPECT_EQ(outcomes[6].name, "Level_clear_8");
}

TEST_F(AnalyticsTest, TheStartUpEventCarriesItsTimeAsText) {
  StartAnalytics({});
  // The start-up event is logged inside StartAnalytics, so this test must not clear the list
  // before looking for it.
  auto startup = Named(AnalyticManager::kStartupEvent);
  ASSERT_EQ(startup.size(), 1u);
  ASSERT_TRUE(startup[0].params->contains("time"));
  EXPECT_TRUE(startup[0].params->at("time").isText());
  EXPECT_TRUE(startup[0].DeliveredTo("app"));
}

// What each service receives, by the build and the player's choice.
TEST_F(AnalyticsTest, WhoReceivesAnEvent) {
  struct Case {
    const char* what;
    Start start;
    std::string event;
    std::string dropped;
    bool attribution;
  };
  const Case cases[] = {
      {"not a product build", {false, true, ""}, "click_revive", "not a product build", false},
      {"no consent", {true, false, ""}, "click_revive", "no consent", false},
      {"no attribution row", {true, true, ""}, "click_revive", "", false},
      {"attribution row", {true, true, ""}, "click_stage_chest", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RestartEngine();
    // The list belongs to the fixture and outlives the engine restart, so it is cleared by hand
    // for each case.
    outcomes.clear();
    AnalyticManager& analytics = StartAnalytics(c.start);
    outcomes.clear();
    analytics.LogEvent(c.event);
    ASSERT_EQ(outcomes.size(), 1u);
    const AnalyticOutcome& o = outcomes[0];
    EXPECT_EQ(o.dropped, c.dropped);
    // A dropped event must not reach the queue either. These cases set no collector, so nothing
    // could have been sent off: zero on disk and in memory means nothing was put in, even during
    // the start.
    if (!c.dropped.empty()) {
      EXPECT_TRUE(o.services.empty());
      ASSERT_TRUE(analytics.pipeline()->WaitSettled(5s));
      auto stats = analytics.pipeline()->stats();
      EXPECT_EQ(stats.onDisk + stats.inMemory, 0u);
      continue;
    }
    EXPECT_TRUE(o.DeliveredTo("app"));
    EXPECT_TRUE(o.DeliveredTo("social"));
    EXPECT_TRUE(o.DeliveredTo("engine"));
    EXPECT_EQ(o.DeliveredTo("attribution"), c.attribution);
    // A service that passes an event over still has an entry in the outcome, with its reason.
    if (!c.attribution) {
      EXPECT_EQ(o.Find("attribution")->why, "no attribution row");
    }
  }
}

TEST_F(AnalyticsTest, ProgressAndPropsReportThroughTheSaveState) {
  StartAnalytics({});
  SaveManager::Status().gameData.level = 7;
  outcomes.clear();
  AnalyicLogic::logLevelClear(SaveManager::GetLevel(), true, 3);
  // Raises the level from 7 to 8 and reports it, which is why the prop event after it carries
  // level 8. Granting two props makes one event, not two.
  SaveManager::UpLevel();
  SaveManager::AddProp(Prop::ADDBALL, 2);  // a reward granting two
  ASSERT_EQ(outcomes.size(), 3u);
  EXPECT_EQ(outcomes[0].params->at("level"), AnalyticValue(7));
  EXPECT_EQ(outcomes[0].params->at("result"), AnalyticValue(true));
  EXPECT_EQ(outcomes[1].name, "Level_clear_8");
  EXPECT_EQ(outcomes[2].name, "prop_used");
  EXPECT_EQ(*outcomes[2].params,
            (AnalyticParams{{"level", 8}, {"type", static_cast<int>(Prop::ADDBALL)}}));
}

TEST_F(AnalyticsTest, ConsentGivenLaterOpensTheWay) {
  AnalyticManager& analytics = StartAnalytics({true, false, ""});
  // Consent is looked at when an event is logged, not only at the start. The event dropped here is
  // not reported again once consent is given, so exactly two outcomes are expected.
  analytics.LogEvent("click_remove");
  SaveManager::SetBool(SaveFlags::kGdpr, true);
  analytics.LogEvent("click_remove");
  auto sent = Named("click_remove");
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].dropped, "no consent");
  EXPECT_TRUE(sent[1].DeliveredTo("social"));
}

TEST_F(AnalyticsTest, AnEmptyNameIsNoEvent) {
  AnalyticManager& analytics = StartAnalytics({});
  outcomes.clear();
  // Not even a dropped outcome is reported for an empty name.
  analytics.LogEvent("");
  EXPECT_TRUE(outcomes.empty());
}

}  // namespace
}  // namespace game
