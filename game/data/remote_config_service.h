#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

namespace game {

// Our remote settings service: registered defaults, a fetched document of settings, and the
// values in force (defaults overlaid with the last activated fetch).
//
// The document is a JSON object of setting name → value, read from a file (a path or a
// "file://" address), at most 1 MiB, or an "http://" / "https://" address (libcurl,
// certificates checked, bounded in time and to 1 MiB). Dependency checks and fetches run on the
// service's own worker thread and report there; every other call may come from any thread. Work
// meant for the main thread is queued with PostToMain and taken with TakeMainTasks.
class RemoteConfigService {
 public:
  enum class DependencyStatus { Available, UnavailableOther };
  enum class FetchStatus { NoFetchYet, Success, Failure, Pending };

  // `source`: where fetches read the document; empty: no address, every fetch fails.
  explicit RemoteConfigService(std::string source);
  // Stop(), then the service goes.
  ~RemoteConfigService();
  RemoteConfigService(const RemoteConfigService&) = delete;
  RemoteConfigService& operator=(const RemoteConfigService&) = delete;

  // Stops the worker (an HTTP transfer in progress is aborted) and waits for it. No handler
  // runs once it returns, and none starts after it is called; the service's other calls still
  // work. Call it before anything a handler uses goes away.
  void Stop();

  // Answers on the worker thread whether the service can run. `forced`, when set, is the
  // answer instead (a service switched off).
  void CheckDependencies(std::function<void(DependencyStatus)> done);
  void ForceDependencyStatus(DependencyStatus status) { forced_ = status; }
  // Certificates to trust instead of the system's (a test's own authority); empty: the system.
  void SetTrustedCertificates(std::string caFile) { caFile_ = std::move(caFile); }

  void SetDefaults(std::map<std::string, nlohmann::json> defaults);
  // Reads the document on the worker thread; `done` gets the result there. A cache age of
  // zero always asks the source (the service keeps no cache of its own).
  void Fetch(std::chrono::seconds cacheAge, std::function<void(FetchStatus)> done);
  // Puts the last successful fetch in force. False when there is nothing new to activate.
  bool Activate();

  // The value in force for `key`: the activated one, else the registered default; nothing
  // when the key is neither.
  std::optional<nlohmann::json> GetValue(const std::string& key) const;
  // The activated values (name → value), for the log.
  std::map<std::string, nlohmann::json> ActiveValues() const;
  FetchStatus lastFetchStatus() const { return lastFetch_; }
  // Why the last fetch failed ("" after a success).
  std::string lastFetchError() const;

  // Set once the service has reported that it is ready.
  void SetReady() { ready_ = true; }
  bool isReady() const { return ready_; }

  void PostToMain(std::function<void()> task);
  std::vector<std::function<void()>> TakeMainTasks();

  // Waits until the worker has no work left (tests); false on time-out.
  bool WaitIdle(std::chrono::milliseconds timeout);

  // A settings document (a JSON object of setting name to value, nested no deeper than the
  // JSON bound) as its values; nothing, with `error` set, when it is not one.
  static std::optional<std::map<std::string, nlohmann::json>> ParseSettings(std::string_view text,
                                                                            std::string& error);

 private:
  void Post(std::function<void()> task);
  void RunWorker();
  // Reads and parses the document; on failure returns nothing and sets `error`.
  std::optional<std::map<std::string, nlohmann::json>> ReadDocument(std::string& error);
  std::optional<std::string> ReadHttp(std::string& error);

  const std::string source_;
  std::optional<DependencyStatus> forced_;
  std::string caFile_;
  std::atomic<bool> ready_ = false;
  std::atomic<bool> stopping_ = false;
  std::atomic<FetchStatus> lastFetch_ = FetchStatus::NoFetchYet;

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<std::function<void()>> work_;
  bool busy_ = false;
  std::map<std::string, nlohmann::json> defaults_;
  std::map<std::string, nlohmann::json> fetched_;
  std::map<std::string, nlohmann::json> active_;
  bool hasUnactivated_ = false;
  std::string fetchError_;
  std::vector<std::function<void()>> mainTasks_;
  std::thread worker_;
};

}  // namespace game
