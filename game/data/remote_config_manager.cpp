#include "game/data/remote_config_manager.h"

#include <cstdint>
#include <cstdlib>
#include <limits>

#include "engine/core/engine.h"
#include "engine/core/json_limits.h"
#include "engine/events/event_bus.h"
#include "game/data/helper_util.h"
#include "game/data/remote_config_defaults.h"
#include "game/data/table_row.h"
#include "game/data/veska_log.h"

namespace game {

namespace {

std::string& DefaultSource() {
  static std::string source;
  return source;
}

const char* StatusName(RemoteConfigService::DependencyStatus s) {
  return s == RemoteConfigService::DependencyStatus::Available ? "Available" : "UnavailableOther";
}

// The conversions of the service's values; nothing when a value does not convert.
std::optional<int> AsInt(const nlohmann::json& v) {
  std::int64_t wide = 0;
  if (v.is_number_integer()) {
    wide = v.get<std::int64_t>();
  } else if (v.is_string()) {
    const std::string& s = v.get_ref<const std::string&>();
    char* end = nullptr;
    errno = 0;
    wide = std::strtoll(s.c_str(), &end, 10);
    if (s.empty() || *end != '\0' || errno != 0) return std::nullopt;
  } else {
    return std::nullopt;
  }
  return static_cast<int>(static_cast<std::uint32_t>(wide));  // truncated to 32 bits
}

std::optional<float> AsFloat(const nlohmann::json& v) {
  // A double past float's range has no float value (the narrowing is undefined).
  if (v.is_number()) return engine::json_limits::BoundedFloat(v, std::numeric_limits<float>::max());
  float f = 0;
  if (v.is_string() && TableRow::ParseFloat(v.get_ref<const std::string&>(), f)) return f;
  return std::nullopt;
}

std::optional<bool> AsBool(const nlohmann::json& v) {
  if (v.is_boolean()) return v.get<bool>();
  if (v.is_number_integer() && (v == 0 || v == 1)) return v == 1;
  bool b = false;
  if (v.is_string() && TableRow::ParseBool(v.get_ref<const std::string&>(), b)) return b;
  return std::nullopt;
}

std::string AsText(const nlohmann::json& v) {
  return v.is_string() ? v.get<std::string>() : v.dump();
}

}  // namespace

RemoteConfigManager::RemoteConfigManager(engine::Engine& engine)
    : engine_(engine), source_(DefaultSource()) {
  if (source_.empty()) {
    if (const char* env = std::getenv("BV_REMOTE_CONFIG")) source_ = env;
  }
}

RemoteConfigManager::~RemoteConfigManager() {
  // The worker's handlers use this manager and its service: stop the worker while both are
  // whole (a fetch may be under way when the game quits), then let the service go.
  if (service_) service_->Stop();
  service_.reset();
}

RemoteConfigManager& RemoteConfigManager::Instance() {
  return engine::Engine::Current().Get<RemoteConfigManager>();
}

void RemoteConfigManager::SetDefaultSource(std::string source) {
  DefaultSource() = std::move(source);
}

void RemoteConfigManager::InitSDK() {
  if (service_) return;
  initTime_ = std::chrono::system_clock::now();
  // Built here: the defaults read the engine's systems, which the worker must not touch.
  defaults_ = RemoteConfigDefaults::RemoteConfigDefaultDic();
  service_ = std::make_unique<RemoteConfigService>(source_);
  service_->SetTrustedCertificates(caFile_);
  if (!serviceEnabled_) {
    service_->ForceDependencyStatus(RemoteConfigService::DependencyStatus::UnavailableOther);
  }
  service_->CheckDependencies([this](auto status) { OnDependencies(status); });
}

// Worker thread: talks only to the service and the log.
void RemoteConfigManager::OnDependencies(RemoteConfigService::DependencyStatus status) {
  if (status != RemoteConfigService::DependencyStatus::Available) {
    VeskaLog::Log(*this, "", "Could not resolve all remote config dependencies: {0}",
                  StatusName(status));
    return;
  }
  SetDefaultValues();
  const double elapsed =
      std::chrono::duration<double>(std::chrono::system_clock::now() - initTime_).count();
  service_->PostToMain([this, elapsed] { SetUpMessaging(elapsed); });
  service_->SetReady();
}

void RemoteConfigManager::SetDefaultValues() {
  if (!service_) return;
  service_->SetDefaults(defaults_);
  service_->Fetch(std::chrono::seconds(0), [this](auto status) { OnFetched(status); });
}

// Worker thread: talks only to the service and the log.
void RemoteConfigManager::OnFetched(RemoteConfigService::FetchStatus status) {
  if (status != RemoteConfigService::FetchStatus::Success) {
    VeskaLog::Log(*this, "", "Remote config fetch failed ({0}); local defaults apply",
                  service_->lastFetchError());
    return;
  }
  service_->Activate();
  for (const auto& [key, value] : service_->ActiveValues()) {
    // Names and kinds only: a setting's value may be a key or an address of the studio's.
    VeskaLog::Log(*this, "", "Remote config key:{0} type:{1}", key, value.type_name());
  }
}

void RemoteConfigManager::SetUpMessaging(double elapsedSeconds) {
  // Push messaging has no desktop service: its handlers would only be registered where the
  // device allows notifications.
  if (HelperUtil::HaveNotificatoinLimits()) {
    VeskaLog::Log(*this, "", "Push messaging ready");
  }
  RemoteConfigReadyEvent event{elapsedSeconds};
  engine::EventBus::Of().Send(event);
}

void RemoteConfigManager::OnFrameStart() {
  if (!service_) return;
  for (auto& task : service_->TakeMainTasks()) task();
}

std::optional<nlohmann::json> RemoteConfigManager::ServiceValue(const std::string& key) const {
  if (key.empty() || !isAvailable()) return std::nullopt;
  return service_->GetValue(key);
}

nlohmann::json RemoteConfigManager::LocalDefault(const std::string& key) const {
  auto defaults = RemoteConfigDefaults::RemoteConfigDefaultDic();
  auto it = defaults.find(key);
  return it == defaults.end() ? nlohmann::json() : it->second;
}

namespace {

// Reads `key` as T: the service's value when there is one that converts, else the local
// default (a neutral value when even that does not convert); one log line either way.
template <class T, class Convert, class Source, class Default>
T ReadSetting(const RemoteConfigManager& self, const std::string& key, const char* typeName,
              Convert convert, Source service, Default local) {
  if (auto value = service(key)) {
    if (auto converted = convert(*value)) {
      VeskaLog::Log(self, "", "取远程配置key:{0} type:{1}", key, typeName);
      return *converted;
    }
  }
  T fallback = convert(local(key)).value_or(T{});
  VeskaLog::Log(self, "", "取本地配置key:{0} type:{1}", key, typeName);
  return fallback;
}

}  // namespace

int RemoteConfigManager::GetIntRemoteConfig(const std::string& key) {
  return ReadSetting<int>(
      *this, key, "int", AsInt, [this](auto& k) { return ServiceValue(k); },
      [this](auto& k) { return LocalDefault(k); });
}

float RemoteConfigManager::GetFloatRemoteConfig(const std::string& key) {
  return ReadSetting<float>(
      *this, key, "float", AsFloat, [this](auto& k) { return ServiceValue(k); },
      [this](auto& k) { return LocalDefault(k); });
}

bool RemoteConfigManager::GetBoolRemoteConfig(const std::string& key) {
  return ReadSetting<bool>(
      *this, key, "bool", AsBool, [this](auto& k) { return ServiceValue(k); },
      [this](auto& k) { return LocalDefault(k); });
}

std::string RemoteConfigManager::GetStringRemoteConfig(const std::string& key) {
  auto asText = [](const nlohmann::json& v) -> std::optional<std::string> {
    if (v.is_null()) return std::nullopt;
    return AsText(v);
  };
  return ReadSetting<std::string>(
      *this, key, "string", asText, [this](auto& k) { return ServiceValue(k); },
      [this](auto& k) { return LocalDefault(k); });
}

}  // namespace game
