/*
 * Sends the install-referrer form once and keeps its outcome for later reading.
 * PostInstallReferrer checks the host, builds the body and starts a worker; Run performs the post
 * there, logs the result and publishes it under mutex_. WaitDone, result and response read that
 * state under the same mutex, while the atomic stop_ lets the destructor interrupt the exchange
 * without it.
 */
#include "game/analytics/network_tool.h"

#include <nlohmann/json.hpp>

#include "game/data/veska_log.h"

namespace game {

namespace {

bool IsUnreserved(unsigned char c) {
  return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~';
}

std::string PercentEncode(const std::string& s) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Room for the worst case, where each byte becomes three: '/' is 0x2F and turns into "%2F".
  out.reserve(s.size() * 3);
  for (unsigned char c : s) {
    if (IsUnreserved(c)) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    }
  }
  return out;
}

}  // namespace

std::optional<NetworkTool::ResponseData> NetworkTool::ResponseData::FromJson(
    const std::string& text) {
  // With exceptions off, malformed text gives a discarded value, which the object test below
  // rejects.
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (!j.is_object()) return std::nullopt;
  auto result = j.find("result");
  auto message = j.find("message");
  if (result == j.end() || !result->is_boolean()) return std::nullopt;
  ResponseData data;
  data.result = result->get<bool>();
  // A missing or non-string message is tolerated and left empty; only the boolean result is
  // required.
  if (message != j.end() && message->is_string()) data.message = message->get<std::string>();
  return data;
}

NetworkTool::~NetworkTool() {
  // The flag must be set before the join, or the destructor could wait out the whole time limit.
  stop_ = true;
  if (worker_.joinable()) worker_.join();
}

std::vector<std::pair<std::string, std::string>> NetworkTool::ReferrerFields(
    const Request& request) {
  // The ordered kind keeps the fields in the order Fields() gives them, where plain json would
  // sort them by name.
  nlohmann::ordered_json attribution = nlohmann::ordered_json::object();
  for (const auto& [name, value] : request.attribution.Fields()) attribution[name] = value;
  return {{"packagename", request.packageName},
          {"referrer", request.uuid + "_" + attribution.dump()}};
}

std::string NetworkTool::FormBody(const std::vector<std::pair<std::string, std::string>>& fields) {
  std::string body;
  for (const auto& [name, value] : fields) {
    if (!body.empty()) body += '&';
    body += PercentEncode(name) + "=" + PercentEncode(value);
  }
  return body;
}

std::string NetworkTool::CheckHost(const std::string& host) {
  if (host.empty()) return "no install-referrer host is set";
  for (unsigned char c : host) {
    // Leaving out '/', '@', '?' and '#' keeps the host from changing the path or adding a user
    // name once it is pasted into the URL.
    if (!(std::isalnum(c) || c == '-' || c == '.' || c == ':' || c == '[' || c == ']')) {
      return "the install-referrer host may hold only a name or address and a port";
    }
  }
  return "";
}

bool NetworkTool::PostInstallReferrer(Request request) {
  // Checked before started_ is set, so a refused host does not use up the tool's single post.
  if (std::string why = CheckHost(request.host); !why.empty()) {
    VeskaLog::Log(*this, "", "Request failed:{0}", why);
    return false;
  }
  std::lock_guard lock(mutex_);
  if (started_) return false;
  started_ = true;
  HttpPost post;
  post.url = "https://" + request.host + kReferrerPath;
  post.body = FormBody(ReferrerFields(request));
  post.contentType = "application/x-www-form-urlencoded";
  post.protocols = "https";
  post.caFile = request.caFile;
  post.timeout = request.timeout;
  // The worker's copy of the post still points at this tool's flag, which stays alive because the
  // destructor joins the thread.
  post.stop = &stop_;
  HttpPost::GlobalInit();
  // The worker may start while mutex_ is held here; Run takes the mutex only after its transfer,
  // so it cannot deadlock.
  worker_ = std::thread([this, post = std::move(post)] { Run(post); });
  return true;
}

void NetworkTool::Run(HttpPost post) {
  HttpPost::Result result = post.Perform();
  std::optional<ResponseData> response;
  if (!result.ok()) {
    VeskaLog::Log(*this, "", "Request failed:{0}", result.error);
  } else if ((response = ResponseData::FromJson(result.answer))) {
    VeskaLog::Log(*this, "", "Install referrer {0}: {1}", response->result ? "accepted" : "refused",
                  response->message);
  } else {
    VeskaLog::Log(*this, "", "Install referrer answer is not the expected JSON");
  }
  // All three fields change under one lock, so whoever sees finished_ also sees the result and the
  // response.
  std::lock_guard lock(mutex_);
  result_ = std::move(result);
  response_ = std::move(response);
  finished_ = true;
  done_.notify_all();
}

bool NetworkTool::WaitDone(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  // The predicate covers a post that ended before the wait began; if none was started, this waits
  // the full timeout and returns false.
  return done_.wait_for(lock, timeout, [this] { return finished_; });
}

std::optional<HttpPost::Result> NetworkTool::result() const {
  std::lock_guard lock(mutex_);
  return result_;
}

std::optional<NetworkTool::ResponseData> NetworkTool::response() const {
  std::lock_guard lock(mutex_);
  return response_;
}

}  // namespace game
