#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "game/analytics/analytic_manager.h"
#include "game/analytics/analytic_outcome.h"
#include "game/data/remote_config_manager.h"
#include "game/data/save_flags.h"
#include "game/data/save_manager.h"
#include "game/data/status_manager.h"
#include "game/data/template_manager.h"
#include "game/data/test_manager.h"
#include "support/engine_test.h"

namespace game {

// An engine with the start-up's managers in place (record, tables, the product switch and the
// saved consent) and analytics started, every outcome at the entry point kept in `outcomes`.
class AnalyticsTest : public testing_support::EngineTest {
 protected:
  struct Start {
    bool product = true;
    bool consent = true;
    std::string collector;
  };

  AnalyticManager& StartAnalytics(const Start& start) {
    engine::GameObject& managers = engine->scene().CreateObject("Managers");
    managers.AddComponent<TestManager>().product = start.product;
    SaveManager::Status().InitData();
    EXPECT_FALSE(TemplateManager::Instance().LoadAllDatas().has_value());
    SaveManager::SetBool(SaveFlags::kGdpr, start.consent);
    AnalyticManager& analytics = AnalyticManager::Instance();
    analytics.settings().collector = start.collector;
    analytics.settings().attributionAppToken = "app-token-not-for-logs";
    analytics.settings().requestTimeout = std::chrono::milliseconds(1500);
    analytics.settings().retryFirst = std::chrono::milliseconds(50);
    analytics.settings().retryMax = std::chrono::milliseconds(200);
    analytics.SetObserver([this](const AnalyticOutcome& o) { outcomes.push_back(o); });
    analytics.InitSDK();
    EXPECT_TRUE(RemoteConfigManager::Instance().service()->WaitIdle(std::chrono::seconds(10)));
    engine->Tick();  // the remote settings' ready report runs on the main thread
    return analytics;
  }

  // The outcomes of events named `name`.
  std::vector<AnalyticOutcome> Named(const std::string& name) const {
    std::vector<AnalyticOutcome> found;
    for (const auto& o : outcomes) {
      if (o.name == name) found.push_back(o);
    }
    return found;
  }

  std::vector<AnalyticOutcome> outcomes;
};

}  // namespace game
