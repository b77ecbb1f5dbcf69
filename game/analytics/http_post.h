#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <string>

namespace game {

// One bounded HTTP POST through libcurl, the way every analytics upload is made: no
// redirects, only the protocols allowed, TLS 1.2 or newer with the peer's certificate and
// host name checked, a time limit for the whole exchange and a cap on the answer kept (a
// longer answer is cut off; its status still counts). Blocking: call it on a worker thread.
struct HttpPost {
  std::string url;
  std::string body;
  std::string contentType;
  // "https", or "http,https" where plain http is allowed.
  std::string protocols = "https";
  std::string caFile;  // trusted instead of the system's bundle; empty: the system's
  std::chrono::milliseconds timeout{10000};
  std::size_t maxAnswer = 64 * 1024;
  // Set from another thread to abort the exchange at once (shutdown).
  const std::atomic<bool>* stop = nullptr;

  struct Result {
    bool transferred = false;  // an HTTP answer came back (whatever its status)
    long status = 0;
    std::string answer;  // at most maxAnswer bytes
    std::string error;   // why there was no answer, or "HTTP status N"
    bool ok() const { return transferred && status >= 200 && status < 300; }
  };
  Result Perform() const;

  // The process-wide libcurl set-up; call on the main thread before the first worker starts.
  static bool GlobalInit();
};

}  // namespace game
