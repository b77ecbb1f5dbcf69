/*
 * Runs queued tasks on one worker thread and keeps settings in three layers: defaults, the last
 * fetched document and the activated values. Fetch reads and parses the document on the worker,
 * Activate makes it visible, and GetValue looks in the active values before the defaults. The
 * mutex guards the queues and maps but is released while a task runs, so callbacks may call the
 * service again. Work for the main thread goes through PostToMain and waits until TakeMainTasks
 * collects it.
 */
#include "game/data/remote_config_service.h"

#include <curl/curl.h>

#include <fstream>

#include "engine/core/json_limits.h"

namespace game {

namespace {

constexpr std::size_t kMaxDocument = 1 << 20;
// The total includes connecting: after a 4 second connect, 6 seconds remain for the rest.
constexpr long kConnectSeconds = 5;
constexpr long kTotalSeconds = 10;

struct Transfer {
  std::string body;
  const std::atomic<bool>* stopping;
  bool tooLarge = false;
};

std::string TooLarge(const std::string& where) {
  return where + ": the settings document is larger than 1 MiB; not read";
}

// Called by libcurl for each piece of the body. Counting here enforces the limit even when the
// server announces no length, and tooLarge lets ReadHttp tell this abort from other write errors.
std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  if (t->body.size() + size * count > kMaxDocument) {
    t->tooLarge = true;
    return 0;  // aborts the transfer
  }
  t->body.append(data, size * count);
  return size * count;
}

// The file's text, at most kMaxDocument bytes of it; a longer file (or an endless one such as
// a device) is refused rather than read into memory.
std::optional<std::string> ReadFileBounded(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read " + path;
    return std::nullopt;
  }
  // One byte above the limit is requested, so 1048576 bytes pass while a longer file shows itself
  // by filling the buffer.
  std::string text(kMaxDocument + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  // A file shorter than the buffer sets the eof and fail flags, which is normal here; only bad
  // signals a read error.
  if (in.bad()) {
    error = "cannot read " + path;
    return std::nullopt;
  }
  if (static_cast<std::size_t>(in.gcount()) > kMaxDocument) {
    error = TooLarge(path);
    return std::nullopt;
  }
  text.resize(static_cast<std::size_t>(in.gcount()));
  return text;
}

// libcurl calls this during the transfer, and a non-zero result aborts it, so Stop need not wait
// out the time limit.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<Transfer*>(user)->stopping->load() ? 1 : 0;
}

bool IsHttp(const std::string& s) {
  return s.starts_with("http://") || s.starts_with("https://");
}

// An address as the log may show it: no user name or password, no query, no fragment (any of
// which may carry a key).
std::string ForLog(const std::string& address) {
  std::string shown = address.substr(0, address.find_first_of("?#"));
  const std::size_t scheme = shown.find("://");
  const std::size_t hostStart = scheme == std::string::npos ? 0 : scheme + 3;
  const std::size_t at = shown.find('@', hostStart);
  const std::size_t pathStart = shown.find('/', hostStart);
  // An @ after the first slash belongs to the path and is kept; only one before it ends a user
  // name and password.
  if (at != std::string::npos && (pathStart == std::string::npos || at < pathStart))
    shown.erase(hostStart, at + 1 - hostStart);
  return shown;
}

}  // namespace

RemoteConfigService::RemoteConfigService(std::string source) : source_(std::move(source)) {
  // Process-wide set-up; never races with a transfer because it runs before any worker starts.
  static const bool curlReady = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  // If libcurl could not be set up, the dependency check reports the service as unavailable, even
  // for a file source.
  if (!curlReady && !forced_) forced_ = DependencyStatus::UnavailableOther;
}

RemoteConfigService::~RemoteConfigService() {
  Stop();
}

// Setting the flag under the mutex keeps the worker from missing the wake-up between testing its
// condition and sleeping. The join waits for the running task, while queued ones are dropped. A
// repeated call finds nothing to join. It must not run on the worker, which cannot join itself.
void RemoteConfigService::Stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  if (worker_.joinable()) worker_.join();
}

void RemoteConfigService::Post(std::function<void()> task) {
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return;
    work_.push_back(std::move(task));
    // The thread starts with the first task, so an unused service has none. It waits for the mutex
    // until this block ends.
    if (!worker_.joinable()) worker_ = std::thread([this] { RunWorker(); });
  }
  wake_.notify_one();
}

void RemoteConfigService::RunWorker() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !work_.empty(); });
    if (stopping_) break;
    auto task = std::move(work_.front());
    work_.pop_front();
    busy_ = true;
    // Tasks lock the same mutex, so holding it here would deadlock. Meanwhile busy_ tells WaitIdle
    // that work is still going on although the queue may be empty.
    lock.unlock();
    task();
    lock.lock();
    busy_ = false;
    if (work_.empty()) idle_.notify_all();
  }
  busy_ = false;
  // Wakes waiters after a stop too, even if tasks were left in the queue.
  idle_.notify_all();
}

// Gives false on timeout and true once idle or stopping. Called from a task it could not see idle,
// because busy_ is set.
bool RemoteConfigService::WaitIdle(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  return idle_.wait_for(lock, timeout, [this] { return stopping_ || (work_.empty() && !busy_); });
}

void RemoteConfigService::CheckDependencies(std::function<void(DependencyStatus)> done) {
  Post([this, done = std::move(done)] {
    if (!stopping_) done(forced_.value_or(DependencyStatus::Available));
  });
}

void RemoteConfigService::SetDefaults(std::map<std::string, nlohmann::json> defaults) {
  std::lock_guard lock(mutex_);
  defaults_ = std::move(defaults);
}

void RemoteConfigService::Fetch(std::chrono::seconds /*cacheAge*/,
                                std::function<void(FetchStatus)> done) {
  lastFetch_ = FetchStatus::Pending;
  Post([this, done = std::move(done)] {
    std::string error;
    // Read without the lock, so a slow network does not hold up GetValue on other threads.
    auto document = ReadDocument(error);
    {
      std::lock_guard lock(mutex_);
      // Overwritten on each fetch, so a success clears the previous error. A failure leaves the
      // fetched and active values as they were.
      fetchError_ = error;
      if (document) {
        fetched_ = std::move(*document);
        hasUnactivated_ = true;
      }
    }
    lastFetch_ = document ? FetchStatus::Success : FetchStatus::Failure;
    if (!stopping_) done(lastFetch_);  // a service being stopped reports nothing more
  });
}

bool RemoteConfigService::Activate() {
  std::lock_guard lock(mutex_);
  if (!hasUnactivated_) return false;
  // Replaces the whole map: a setting missing from the new document falls back to its default, not
  // to its earlier value.
  active_ = fetched_;
  hasUnactivated_ = false;
  return true;
}

// Returns a copy, since a reference could dangle once Activate replaces the map on another thread.
std::optional<nlohmann::json> RemoteConfigService::GetValue(const std::string& key) const {
  std::lock_guard lock(mutex_);
  if (auto it = active_.find(key); it != active_.end()) return it->second;
  if (auto it = defaults_.find(key); it != defaults_.end()) return it->second;
  return std::nullopt;
}

std::map<std::string, nlohmann::json> RemoteConfigService::ActiveValues() const {
  std::lock_guard lock(mutex_);
  return active_;
}

std::string RemoteConfigService::lastFetchError() const {
  std::lock_guard lock(mutex_);
  return fetchError_;
}

void RemoteConfigService::PostToMain(std::function<void()> task) {
  std::lock_guard lock(mutex_);
  mainTasks_.push_back(std::move(task));
}

std::vector<std::function<void()>> RemoteConfigService::TakeMainTasks() {
  std::lock_guard lock(mutex_);
  // The list is emptied under the lock and run by the caller without it, so a task may post
  // another, which waits for the next call.
  return std::exchange(mainTasks_, {});
}

std::optional<std::map<std::string, nlohmann::json>> RemoteConfigService::ReadDocument(
    std::string& error) {
  std::optional<std::string> text;
  if (source_.empty()) {
    error = "no settings address";
  } else if (IsHttp(source_)) {
    text = ReadHttp(error);
  } else {
    text = ReadFileBounded(source_.starts_with("file://") ? source_.substr(7) : source_, error);
  }
  if (!text) return std::nullopt;
  auto values = ParseSettings(*text, error);
  if (!values) error = ForLog(source_) + ": " + error;
  return values;
}

std::optional<std::map<std::string, nlohmann::json>> RemoteConfigService::ParseSettings(
    std::string_view text, std::string& error) {
  std::string parseError;
  std::optional<nlohmann::json> doc = engine::json_limits::Parse(text, parseError);
  // Valid JSON such as an array or a bare number is refused too, as settings need names.
  if (!doc || !doc->is_object()) {
    error = "not a JSON object of settings";
    return std::nullopt;
  }
  std::map<std::string, nlohmann::json> values;
  for (auto& [key, value] : doc->items()) values[key] = value;
  return values;
}

std::optional<std::string> RemoteConfigService::ReadHttp(std::string& error) {
  std::unique_ptr<CURL, void (*)(CURL*)> curl(curl_easy_init(), curl_easy_cleanup);
  if (!curl) {
    error = "cannot start an HTTP transfer";
    return std::nullopt;
  }
  Transfer transfer{{}, &stopping_};
  CURL* c = curl.get();
  curl_easy_setopt(c, CURLOPT_URL, source_.c_str());
  // An https address stays https: a redirect to plain http would hand the settings to anyone
  // on the way. TLS 1.2 at least, whatever the system's own policy says.
  const char* protocols = source_.starts_with("https://") ? "https" : "http,https";
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, protocols);
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, protocols);
  curl_easy_setopt(c, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
  if (!caFile_.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, caFile_.c_str());
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(c, CURLOPT_MAXREDIRS, 3L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, kConnectSeconds);
  curl_easy_setopt(c, CURLOPT_TIMEOUT, kTotalSeconds);
  // Keeps libcurl from using signals for timeouts, which is unsuitable on a worker thread.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  // Refuses early when the server announces a larger size; OnBody covers the other cases.
  curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxDocument));
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
  // Progress calls are off by default; without this OnProgress would never run.
  curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, OnProgress);
  curl_easy_setopt(c, CURLOPT_XFERINFODATA, &transfer);
  CURLcode code = curl_easy_perform(c);
  long status = 0;
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
  // Tested before the general error check, because an abort by OnBody otherwise appears as a plain
  // write error.
  if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
    error = TooLarge(ForLog(source_));
    return std::nullopt;
  }
  if (code != CURLE_OK) {
    error = ForLog(source_) + ": " + curl_easy_strerror(code);
    return std::nullopt;
  }
  // libcurl reports success for a completed 404 reply, so the status needs its own check.
  if (status < 200 || status >= 300) {
    error = ForLog(source_) + ": HTTP status " + std::to_string(status);
    return std::nullopt;
  }
  return transfer.body;
}

}  // namespace game
