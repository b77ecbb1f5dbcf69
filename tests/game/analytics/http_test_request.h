#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

namespace game {

// One HTTP/1.1 request as the test servers read it, a piece at a time.
class HttpTestRequest {
 public:
  // Adds bytes read from the client; true once the headers and the whole body are in.
  bool Add(const char* data, std::size_t n) {
    text_.append(data, n);
    if (headerEnd_ == std::string::npos &&
        (headerEnd_ = text_.find("\r\n\r\n")) != std::string::npos) {
      auto at = text_.find("Content-Length: ");
      if (at != std::string::npos && at < headerEnd_) length_ = std::stoul(text_.substr(at + 16));
    }
    return complete();
  }
  bool complete() const {
    return headerEnd_ != std::string::npos && text_.size() >= headerEnd_ + 4 + length_;
  }
  std::string line() const { return text_.substr(0, text_.find("\r\n")); }
  std::string body() const { return text_.substr(headerEnd_ + 4, length_); }

 private:
  std::string text_;
  std::size_t headerEnd_ = std::string::npos;
  std::size_t length_ = 0;
};

// What a test server was sent: the request lines and bodies, in order, safe to read from the
// test's thread.
class HttpTestRequestLog {
 public:
  void Keep(const HttpTestRequest& request) {
    std::lock_guard lock(mutex_);
    lines_.push_back(request.line());
    bodies_.push_back(request.body());
  }
  std::vector<std::string> lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
  }
  std::vector<std::string> bodies() const {
    std::lock_guard lock(mutex_);
    return bodies_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> lines_, bodies_;
};

}  // namespace game
