#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "game/analytics/attribution_service.h"
#include "game/analytics/http_post.h"

namespace game {

// The install-referrer report: when the attribution service tells how the player was
// acquired, one form post to https://{host}/packageLog/installreferrer.php with
// "packagename" and "referrer" (the install id, "_", and the attribution as a JSON object).
// HTTPS only, TLS 1.2 or newer with the certificate and host checked, bounded in time and in
// the answer kept, never retried. The answer comes back on a worker thread and only writes a
// diagnostic line.
class NetworkTool {
 public:
  // The endpoint's answer.
  struct ResponseData {
    bool result = false;
    std::string message;
    // Nothing when `text` is not such an object.
    static std::optional<ResponseData> FromJson(const std::string& text);
  };

  struct Request {
    std::string host;  // "example.com" or "127.0.0.1:8443"
    std::string caFile;
    std::string packageName;
    std::string uuid;
    AttributionInfo attribution;
    std::chrono::milliseconds timeout{10000};
  };

  static constexpr const char* kReferrerPath = "/packageLog/installreferrer.php";

  NetworkTool() = default;
  // Aborts a post in flight and waits for its thread.
  ~NetworkTool();
  NetworkTool(const NetworkTool&) = delete;
  NetworkTool& operator=(const NetworkTool&) = delete;

  // The form fields, in order: packagename, referrer.
  static std::vector<std::pair<std::string, std::string>> ReferrerFields(const Request& request);
  // "a=1&b=x%20y": every byte but the unreserved ones percent-encoded.
  static std::string FormBody(const std::vector<std::pair<std::string, std::string>>& fields);
  // Why `host` cannot name the endpoint (a path, a user name, spaces...), or "".
  static std::string CheckHost(const std::string& host);

  // Starts the post on a worker thread. Once per tool; false (with a diagnostic line) when the
  // host is not usable or a post was already made.
  bool PostInstallReferrer(Request request);
  // Waits for the post to end (tests); false on time-out.
  bool WaitDone(std::chrono::milliseconds timeout);
  // The exchange's result and the parsed answer, once it ended.
  std::optional<HttpPost::Result> result() const;
  std::optional<ResponseData> response() const;

 private:
  void Run(HttpPost post);

  std::atomic<bool> stop_ = false;
  mutable std::mutex mutex_;
  std::condition_variable done_;
  bool started_ = false;
  bool finished_ = false;
  std::optional<HttpPost::Result> result_;
  std::optional<ResponseData> response_;
  std::thread worker_;
};

}  // namespace game
