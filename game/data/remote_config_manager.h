#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/engine_system.h"
#include "game/data/remote_config_service.h"

namespace engine {
class Engine;
}

namespace game {

// Sent on the event bus (main thread) once the remote settings service is ready, with the
// seconds since InitSDK was called; the analytics layer reports it.
struct RemoteConfigReadyEvent {
  double elapsedSeconds = 0;
};

// The game's access to the remote settings, always backed by a local default.
//
// One instance per engine (RemoteConfigManager::Instance()). InitSDK starts the service; it
// answers on its worker thread, registers the defaults and fetches the settings document from
// the configured source (SetSource, the --remote-config flag, or the BV_REMOTE_CONFIG
// environment variable; none: nothing is fetched). A successful fetch is activated at once and
// applies to every later read. Until the service is ready, and whenever it has nothing
// usable, every read gives the local default. Reads are main-thread calls.
class RemoteConfigManager : public engine::EngineSystem {
 public:
  explicit RemoteConfigManager(engine::Engine& engine);
  ~RemoteConfigManager() override;
  static RemoteConfigManager& Instance();

  // The source used by engines made from now on that have no SetSource of their own (the
  // command line calls it before the engine starts). Empty: the environment decides.
  static void SetDefaultSource(std::string source);
  // The settings document for this engine's service; must come before InitSDK.
  void SetSource(std::string source) { source_ = std::move(source); }
  // Certificates the service trusts instead of the system's (tests); before InitSDK.
  void SetTrustedCertificates(std::string caFile) { caFile_ = std::move(caFile); }
  const std::string& source() const { return source_; }

  // A switched-off service (set before InitSDK) answers its dependency check with
  // UnavailableOther: nothing is fetched and every read gives the local default.
  void SetServiceEnabled(bool on) { serviceEnabled_ = on; }

  // Starts the service (once). `initTime` is now.
  void InitSDK();
  // Registers the local defaults with the service and asks for a fetch (cache age zero).
  void SetDefaultValues();

  int GetIntRemoteConfig(const std::string& key);
  float GetFloatRemoteConfig(const std::string& key);
  bool GetBoolRemoteConfig(const std::string& key);
  std::string GetStringRemoteConfig(const std::string& key);

  bool isAvailable() const { return service_ && service_->isReady(); }
  std::chrono::system_clock::time_point initTime() const { return initTime_; }
  // The service, once InitSDK has run (tests wait on it; the game never needs it).
  RemoteConfigService* service() { return service_.get(); }

  // Runs the work the service handed to the main thread.
  void OnFrameStart() override;

 private:
  void OnDependencies(RemoteConfigService::DependencyStatus status);
  void OnFetched(RemoteConfigService::FetchStatus status);
  void SetUpMessaging(double elapsedSeconds);
  // The service's value of `key`, or nothing when the service is not ready or lacks it.
  std::optional<nlohmann::json> ServiceValue(const std::string& key) const;
  nlohmann::json LocalDefault(const std::string& key) const;

  engine::Engine& engine_;
  std::string source_;
  std::string caFile_;
  bool serviceEnabled_ = true;
  std::unique_ptr<RemoteConfigService> service_;
  std::map<std::string, nlohmann::json> defaults_;  // registered with the service
  std::chrono::system_clock::time_point initTime_{};
};

}  // namespace game
