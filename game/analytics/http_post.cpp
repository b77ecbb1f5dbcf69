/*
 * Runs one blocking HTTP POST on a fresh libcurl easy handle and turns the outcome into a Result.
 * Perform sets the options, then blocks in curl_easy_perform, which calls OnAnswer for arriving
 * body bytes and OnProgress to ask whether to stop. Both callbacks share the Answer on Perform's
 * stack, so nothing outlives the call.
 */
#include "game/analytics/http_post.h"

#include <curl/curl.h>

#include <memory>

namespace game {

namespace {

struct Answer {
  std::string body;
  std::size_t cap = 0;
  bool cut = false;
  const std::atomic<bool>* stop = nullptr;
};

// The cap is tested before the chunk is added, and a chunk that does not fit is dropped whole.
// With a cap of 65536 and 60000 bytes held, 5536 more are kept, but 5537 set cut and leave the
// answer at 60000.
std::size_t OnAnswer(char* data, std::size_t size, std::size_t count, void* user) {
  auto* a = static_cast<Answer*>(user);
  const std::size_t n = size * count;
  if (a->body.size() + n > a->cap) {
    a->cut = true;
    return 0;  // aborts the transfer: the rest of the answer is never read
  }
  a->body.append(data, n);
  return n;
}

// A nonzero return makes libcurl abort the transfer.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  const auto* a = static_cast<Answer*>(user);
  return a->stop && a->stop->load() ? 1 : 0;
}

}  // namespace

bool HttpPost::GlobalInit() {
  // The static runs the set-up once and remembers its outcome, so a failure is not tried again.
  static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  return ready;
}

HttpPost::Result HttpPost::Perform() const {
  Result result;
  std::unique_ptr<CURL, void (*)(CURL*)> curl(GlobalInit() ? curl_easy_init() : nullptr,
                                              curl_easy_cleanup);
  if (!curl) {
    result.error = "cannot start an HTTP transfer";
    return result;
  }
  Answer answer{{}, maxAnswer, false, stop};
  // libcurl keeps only the pointer to this list, so it must live until the transfer ends.
  std::unique_ptr<curl_slist, void (*)(curl_slist*)> headers(nullptr, curl_slist_free_all);
  headers.reset(curl_slist_append(nullptr, ("Content-Type: " + contentType).c_str()));
  CURL* c = curl.get();
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, protocols.c_str());
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
  curl_easy_setopt(c, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  if (!caFile.empty()) curl_easy_setopt(c, CURLOPT_CAINFO, caFile.c_str());
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout.count()));
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeout.count()));
  // Keeps libcurl from using signals for time-outs, which do not mix with worker threads.
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_POST, 1L);
  curl_easy_setopt(c, CURLOPT_POSTFIELDS, body.data());
  curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
  curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, OnAnswer);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &answer);
  // Progress callbacks are off by default; without this OnProgress, and so the stop flag, would
  // have no effect.
  curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, OnProgress);
  curl_easy_setopt(c, CURLOPT_XFERINFODATA, &answer);
  const CURLcode code = curl_easy_perform(c);
  curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &result.status);
  result.answer = std::move(answer.body);
  // An answer cut off at the cap still carries its status: the request was taken.
  result.transferred = code == CURLE_OK || (answer.cut && result.status != 0);
  if (!result.transferred) {
    result.error = curl_easy_strerror(code);
  } else if (!result.ok()) {
    result.error = "HTTP status " + std::to_string(result.status);
  }
  return result;
}

}  // namespace game
