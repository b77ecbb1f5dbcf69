#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/engine_system.h"
#include "game/analytics/analytic_outcome.h"
#include "game/analytics/analytic_value.h"
#include "game/analytics/analytics_settings.h"
#include "game/analytics/attribution_service.h"

namespace engine {
class Engine;
}

namespace game {

class AnalyticsEventLog;
class AnalyticsPipeline;
class NetworkTool;
class RemoteConfigManager;

// The one entry point of analytics: every event the game reports passes through LogEvent,
// which hands it to the services that are ready (Deliver), and InitSDK starts them.
//
// Services: "app" (the app analytics service, ready once the remote settings service is),
// "social" (ready once InitSDK ran), "engine" (takes the call and does nothing) and
// "attribution" (only events with a row in the attribution table). The app, social and
// attribution services are consumers of one pipeline: events are kept in a queue on disk in
// the data dir and posted in batches to an OpenTelemetry collector by a worker thread.
//
// Nothing is reported unless the build is a product build (TestManager.product) and the
// player's saved data-sharing consent ("GDPR") is on. One per engine; main thread only.
class AnalyticManager : public engine::EngineSystem {
 public:
  // The start-up event of the remote settings, with "time" (seconds, as text).
  static constexpr const char* kStartupEvent = "remote_config_ready";

  explicit AnalyticManager(engine::Engine& engine);
  ~AnalyticManager() override;
  static AnalyticManager& Instance();

  // The settings in force; changes must come before InitSDK.
  AnalyticsSettings& settings() { return settings_; }

  // Last item of start-up: starts the remote settings (and with them the app service), the
  // attribution service (production mode in a product build), the social service, and fills
  // adjustDic from the attribution table. Once per engine.
  void InitSDK();

  void LogEvent(const std::string& name);
  void LogEvent(const std::string& name, const AnalyticParams& params);
  void LogEvent(const std::string& name, const std::string& key, AnalyticValue value);
  void LogEvent(const std::string& name, const std::string& key1, AnalyticValue value1,
                const std::string& key2, AnalyticValue value2);

  // Every outcome at the entry point goes here too (tests and review tools).
  void SetObserver(std::function<void(const AnalyticOutcome&)> observer) {
    observer_ = std::move(observer);
  }

  // Event name → the attribution service's token for it; filled once by InitSDK.
  std::map<std::string, std::string> adjustDic;

  bool isStarted() const { return started_; }
  bool hasConsent() const { return consent_; }
  // The pipeline, once InitSDK has run.
  AnalyticsPipeline* pipeline() { return pipeline_.get(); }
  AttributionService* attribution() { return attribution_.get(); }
  NetworkTool* referrer() { return referrer_.get(); }

  void OnFrameStart() override;

 private:
  void Deliver(const std::string& name, const std::optional<AnalyticParams>& params);
  bool IsProduct() const;
  bool IsAppReady() const;
  void ReadConsent();
  void HookSaveReports();
  void StartPipeline();
  void StartAttribution();
  void FillAdjustDic();
  void OnAttributionChanged(const AttributionInfo& info);
  // The event log and the observer see every outcome.
  void Report(const AnalyticOutcome& outcome);

  engine::Engine& engine_;
  AnalyticsSettings settings_;
  bool started_ = false;
  bool consent_ = false;
  bool appStarted_ = false;
  bool socialReady_ = false;
  bool watchRemoteCollector_ = false;
  RemoteConfigManager* remoteConfig_ = nullptr;
  std::optional<AttributionInfo> waitingAttribution_;
  std::function<void(const AnalyticOutcome&)> observer_;
  std::unique_ptr<AnalyticsEventLog> eventLog_;
  std::unique_ptr<AnalyticsPipeline> pipeline_;
  std::unique_ptr<AttributionService> attribution_;
  std::unique_ptr<NetworkTool> referrer_;
};

}  // namespace game
