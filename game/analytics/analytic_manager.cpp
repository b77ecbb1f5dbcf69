/*
 * Decides for each reported event whether it may leave the game and which services take it, then
 * queues it once with a mask of those services. InitSDK starts the services in an order that
 * matters, because the pipeline is built from the token table and the consent read before it.
 * Later changes of consent arrive through hooks on the save state, which hold or release the
 * pipeline. OnFrameStart polls the attribution service and picks up a collector address from the
 * remote settings. Every named event produces an outcome for the log and the observer, even when
 * it is dropped.
 */
#include "game/analytics/analytic_manager.h"

#include <chrono>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/events/event_bus.h"
#include "engine/platform/device.h"
#include "game/analytics/analyic_logic.h"
#include "game/analytics/analytics_event_log.h"
#include "game/analytics/analytics_pipeline.h"
#include "game/analytics/attribution_service.h"
#include "game/analytics/http_post.h"
#include "game/analytics/moble_info_tool.h"
#include "game/analytics/network_tool.h"
#include "game/data/remote_config_key.h"
#include "game/data/remote_config_manager.h"
#include "game/data/save_flags.h"
#include "game/data/save_manager.h"
#include "game/data/status_manager.h"
#include "game/data/template_manager.h"
#include "game/data/test_manager.h"
#include "game/data/veska_log.h"

namespace game {

namespace {

constexpr const char* kQueueFile = "analytics_queue.db";

std::int64_t NowUnixNano() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// Delivered means that the service was ready to take the event, not that it has been posted;
// posting happens later and does not change the outcome.
AnalyticOutcome::Service Delivered(const char* service) {
  return {service, true, {}};
}

AnalyticOutcome::Service NotDelivered(const char* service, const char* why) {
  return {service, false, why};
}

}  // namespace

AnalyticManager::AnalyticManager(engine::Engine& engine)
    : engine_(engine),
      settings_(AnalyticsSettings::WithEnvironment(AnalyticsSettings::ProcessDefaults())) {}

AnalyticManager::~AnalyticManager() {
  // Systems made after this one are already gone (Find reads them as null).
  if (auto* bus = engine_.Find<engine::EventBus>()) bus->UnregisterAll(this);
  // The save state may outlive this manager: its hooks must not call into it.
  if (auto* status = engine_.Find<StatusManager>()) status->reports = {};
  // Stops the workers: a post in flight is aborted and what is queued stays on disk.
  referrer_.reset();
  // The consent hook uses the pipeline, so this comes after the hooks have been cleared.
  pipeline_.reset();
}

AnalyticManager& AnalyticManager::Instance() {
  return engine::Engine::Current().Get<AnalyticManager>();
}

// The ready handler is registered before the remote settings start, so the event cannot be missed.
// FillAdjustDic and ReadConsent must precede StartPipeline, which passes their results on. The
// save hooks come last, when there is a pipeline for a consent change to act on.
void AnalyticManager::InitSDK() {
  if (started_) return;
  started_ = true;
  HttpPost::GlobalInit();
  // The remote settings service, and with it the app analytics service.
  engine::EventBus::Of().Register<RemoteConfigReadyEvent>(this, [this](RemoteConfigReadyEvent& e) {
    appStarted_ = true;
    LogEvent(kStartupEvent, "time", std::to_string(e.elapsedSeconds));
  });
  remoteConfig_ = &RemoteConfigManager::Instance();
  remoteConfig_->InitSDK();
  // A collector named in the local settings wins; the remote one is looked for only when the local
  // one is empty.
  watchRemoteCollector_ = settings_.collector.empty();
  StartAttribution();
  socialReady_ = true;
  FillAdjustDic();
  ReadConsent();
  StartPipeline();
  HookSaveReports();
}

// Both callbacks are set before Start, so nothing the service tells from then on is lost. A failed
// start is only logged: the object stays, and Deliver asks isStarted() before counting on it.
void AnalyticManager::StartAttribution() {
  attribution_ = std::make_unique<AttributionService>();
  referrer_ = std::make_unique<NetworkTool>();
  attribution_->SetAdidCallback(
      [](const std::string& adid) { MobleInfoTool::Instance().GoogleAdId = adid; });
  attribution_->SetAttributionCallback(
      [this](const AttributionInfo& info) { OnAttributionChanged(info); });
  AttributionService::Config config;
  config.appToken = settings_.attributionAppToken;
  config.production = IsProduct();
  config.document = settings_.attributionDocument;
  std::string error;
  if (!attribution_->Start(config, error)) {
    VeskaLog::Log(*this, "", "Attribution service not started: {0}", error);
  }
}

void AnalyticManager::FillAdjustDic() {
  for (const AttributionTemplate& row : TemplateManager::Instance().GetAttributionTemplate()) {
    // Rows without an event name are skipped, and when two rows share a name the later token
    // replaces the earlier one.
    if (!row.eventName.empty()) adjustDic[row.eventName] = row.androidToken;
  }
}

void AnalyticManager::StartPipeline() {
  AnalyticsPipeline::Options options;
  const auto& dataDir = engine_.options().dataDir;
  if (!dataDir.empty()) options.queueFile = dataDir / kQueueFile;
  options.collector = settings_.collector;
  // A refusal is logged but does not stop start-up; the pipeline is still created.
  if (std::string why = AnalyticsPipeline::CheckCollector(options.collector); !why.empty()) {
    engine::Log::Error("[AnalyticManager] analytics collector refused: ", why);
  }
  options.caFile = settings_.caFile;
  options.resource.serviceVersion = engine_.Get<engine::Device>().appVersion();
  options.resource.installId = MobleInfoTool::Instance()._UUID;
  options.tokens = adjustDic;
  options.queueCap = settings_.queueCap;
  options.batchSize = settings_.batchSize;
  options.requestTimeout = settings_.requestTimeout;
  options.retryFirst = settings_.retryFirst;
  options.retryMax = settings_.retryMax;
  // Sending starts only when both conditions hold: a product build without consent gives false ||
  // true, so the pipeline begins held.
  options.held = !IsProduct() || !consent_;
  pipeline_ = std::make_unique<AnalyticsPipeline>(std::move(options));
  if (std::string problem = pipeline_->problem(); !problem.empty()) {
    engine::Log::Error("[AnalyticManager] analytics queue kept in memory only: ", problem);
  }
}

// A player who has not chosen yet gets kGdprDefault here, while Deliver falls back to false for
// events that come before InitSDK.
void AnalyticManager::ReadConsent() {
  consent_ = SaveManager::GetBool(SaveFlags::kGdpr, SaveFlags::kGdprDefault);
}

// The flagSet hook captures this manager, which is why the destructor has to clear the reports.
void AnalyticManager::HookSaveReports() {
  SaveReports& reports = SaveManager::Status().reports;
  reports.levelReached = [](int stage) { AnalyicLogic::logLevelReached(stage); };
  reports.propUsed = [](int stage, Prop prop) { AnalyicLogic::logPropUse(stage, prop); };
  reports.flagSet = [this](const std::string& key, bool value) {
    if (key != SaveFlags::kGdpr) return;
    consent_ = value;
    // Withdrawn, nothing more leaves, queued events included; given, they go.
    if (pipeline_) pipeline_->SetHeld(!IsProduct() || !consent_);
    // consent_ is already updated, so the call below does not park the attribution again. The
    // exchange empties the slot first, so a waiting attribution is handed on once.
    if (value && waitingAttribution_) OnAttributionChanged(*std::exchange(waitingAttribution_, {}));
  };
}

void AnalyticManager::OnAttributionChanged(const AttributionInfo& info) {
  // Like every report, it leaves the machine only from a product build with consent; one
  // that comes before the consent waits for it.
  if (!IsProduct()) return;
  // There is one slot, so a newer attribution arriving before consent replaces the one that was
  // waiting.
  if (!consent_) {
    waitingAttribution_ = info;
    return;
  }
  NetworkTool::Request request;
  request.host = settings_.referrerHost;
  request.caFile = settings_.caFile;
  request.packageName = settings_.packageName;
  request.uuid = MobleInfoTool::Instance()._UUID;
  request.attribution = info;
  request.timeout = settings_.requestTimeout;
  if (request.host.empty()) {
    VeskaLog::Log(*this, "", "No install-referrer host is set; the attribution is not reported");
    return;
  }
  referrer_->PostInstallReferrer(std::move(request));
}

// Without a TestManager the build counts as not being a product build, so nothing is sent.
bool AnalyticManager::IsProduct() const {
  const TestManager* test = TestManager::Instance();
  return test && test->product;
}

// Either sign is enough: the ready event has been seen, or the remote settings manager says it is
// available.
bool AnalyticManager::IsAppReady() const {
  return appStarted_ || (remoteConfig_ && remoteConfig_->isAvailable());
}

// Passing nullopt keeps an event without parameters distinct from one given an empty set.
void AnalyticManager::LogEvent(const std::string& name) {
  Deliver(name, std::nullopt);
}

void AnalyticManager::LogEvent(const std::string& name, const AnalyticParams& params) {
  Deliver(name, params);
}

void AnalyticManager::LogEvent(const std::string& name, const std::string& key,
                               AnalyticValue value) {
  Deliver(name, AnalyticParams{{key, std::move(value)}});
}

void AnalyticManager::LogEvent(const std::string& name, const std::string& key1,
                               AnalyticValue value1, const std::string& key2,
                               AnalyticValue value2) {
  Deliver(name, AnalyticParams{{key1, std::move(value1)}, {key2, std::move(value2)}});
}

// Works out the outcome and the consumer mask together. With a product build, consent, the app
// service not ready, the social service ready and no attribution row, the mask is kConsumerSocial
// alone, and the outcome lists app and attribution as not delivered.
void AnalyticManager::Deliver(const std::string& name,
                              const std::optional<AnalyticParams>& params) {
  if (name.empty()) return;
  AnalyticOutcome outcome{name, params, {}, {}};
  // The build check comes first, so its reason is given even if consent is missing too. Consent is
  // taken from consent_ once InitSDK has started; before that the saved flag is read directly.
  if (!IsProduct()) {
    outcome.dropped = "not a product build";
  } else if (!(started_ ? consent_ : SaveManager::GetBool(SaveFlags::kGdpr, false))) {
    outcome.dropped = "no consent";
  } else {
    std::uint8_t consumers = 0;
    if (IsAppReady()) {
      consumers |= kConsumerApp;
      outcome.services.push_back(Delivered("app"));
    } else {
      outcome.services.push_back(NotDelivered("app", "service not ready"));
      VeskaLog::Log(*this, "", "App analytics not started; {0} dropped", name);
    }
    if (socialReady_) {
      consumers |= kConsumerSocial;
      outcome.services.push_back(Delivered("social"));
    } else {
      outcome.services.push_back(NotDelivered("social", "service not ready"));
      VeskaLog::Log(*this, "", "Social analytics not initialised; {0} dropped", name);
    }
    outcome.services.push_back(Delivered("engine"));  // takes the call, does nothing
    // The table is checked before the service, so an event without a row gives that reason whether
    // or not the service is running.
    if (!adjustDic.contains(name)) {
      outcome.services.push_back(NotDelivered("attribution", "no attribution row"));
    } else if (attribution_ && attribution_->isStarted()) {
      consumers |= kConsumerAttribution;
      outcome.services.push_back(Delivered("attribution"));
    } else {
      outcome.services.push_back(NotDelivered("attribution", "service not ready"));
    }
    // One queue entry serves all consumers in the mask. It is stamped with the time of the report,
    // so a long wait in the queue does not alter when the event happened.
    if (consumers && pipeline_) pipeline_->Enqueue({name, params, NowUnixNano(), consumers});
  }
  Report(outcome);
}

// The log is opened at the first outcome, so its path can be set after construction. The object is
// kept even if opening reports an error, so the error is logged once and opening is not tried
// again.
void AnalyticManager::Report(const AnalyticOutcome& outcome) {
  if (!settings_.eventLogPath.empty() && !eventLog_) {
    std::string error;
    eventLog_ = std::make_unique<AnalyticsEventLog>(settings_.eventLogPath, error);
    if (!error.empty()) engine::Log::Error("[AnalyticManager] analytics log: ", error);
  }
  if (eventLog_) eventLog_->Write(outcome);
  if (observer_) observer_(outcome);
}

void AnalyticManager::OnFrameStart() {
  if (attribution_) attribution_->Poll();
  // A collector named by the remote settings is taken once their fetch has ended.
  if (watchRemoteCollector_ && remoteConfig_ && remoteConfig_->service() &&
      remoteConfig_->service()->lastFetchStatus() != RemoteConfigService::FetchStatus::Pending &&
      remoteConfig_->service()->lastFetchStatus() != RemoteConfigService::FetchStatus::NoFetchYet) {
    // Cleared before the value is looked at, so the check happens once: an empty or refused
    // address is not tried again on later frames.
    watchRemoteCollector_ = false;
    std::string collector =
        remoteConfig_->GetStringRemoteConfig(RemoteConfigKey::analytics_collector);
    if (!collector.empty() && pipeline_) {
      if (std::string why = AnalyticsPipeline::CheckCollector(collector); !why.empty()) {
        engine::Log::Error("[AnalyticManager] analytics collector refused: ", why);
      } else {
        pipeline_->SetCollector(collector);
      }
    }
  }
}

}  // namespace game
