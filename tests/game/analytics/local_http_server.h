/*
 * Serves HTTP on the loopback interface from one background thread, so that tests can see what a
 * client posts and choose how it is answered. The thread accepts a connection, reads one whole
 * request, logs it, answers by the current mode and closes. Each wait is cut into short polls of a
 * stop flag, which lets the test's thread end the server at almost any point. The port, the log
 * and the request count last across stops and starts.
 */
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "http_test_request.h"

namespace game {

// A small HTTP/1.1 server on 127.0.0.1 for the tests: it keeps every request body it reads
// and answers the way `mode` says. Stop() (and the destructor) close it; Start() opens it again
// on the same port, so a test can take the receiver down and bring it back.
class LocalHttpServer {
 public:
  // Each mode reads and logs the whole request first; they differ only in the answer.
  enum class Mode { Ok, Error500, Stall, Huge, RedirectToFile };

  LocalHttpServer() {
    // Find a free port, then leave it closed until Start.
    int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    // Port 0 lets the system pick a free port, and getsockname reads back which one it was. The
    // address is thus fixed from construction, though connections fail until Start.
    sockaddr_in addr = Loopback(0);
    ::bind(probe, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    ::close(probe);
  }
  ~LocalHttpServer() { Stop(); }

  int port() const { return port_; }
  std::string address() const { return "http://127.0.0.1:" + std::to_string(port_); }

  // Also switches the mode of a running server, since it stops the old thread first. If the port
  // cannot be bound, no thread is started and running() stays false.
  void Start(Mode mode = Mode::Ok) {
    Stop();
    mode_ = mode;
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    // Lets the same port be bound again while connections of the previous run still linger in the
    // system.
    int one = 1;
    ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr = Loopback(port_);
    if (::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::listen(listener_, 8) != 0) {
      ::close(listener_);
      listener_ = -1;
      return;
    }
    // Must be cleared before the thread starts, or its first Wait would return false and end Serve
    // at once.
    stop_ = false;
    thread_ = std::thread([this] { Serve(); });
  }

  // The thread is joined before the listener is closed, because it polls that descriptor until it
  // sees the flag. Calling this twice, or before any Start, does nothing more.
  void Stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (listener_ >= 0) ::close(listener_);
    listener_ = -1;
  }

  bool running() const { return listener_ >= 0; }

  std::vector<std::string> bodies() const { return log_.bodies(); }
  std::vector<std::string> paths() const { return log_.lines(); }
  int requests() const { return requests_; }

 private:
  static sockaddr_in Loopback(int port) {
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return addr;
  }

  // Polls in slices of 20 ms so that a stop is noticed soon. True can also mean an error or a
  // hang-up on the socket, which the recv or send that follows then reports.
  bool Wait(int fd, short events) const {
    while (!stop_) {
      pollfd p{fd, events, 0};
      int n = ::poll(&p, 1, 20);
      if (n > 0) return true;
      if (n < 0) return false;
    }
    return false;
  }

  void Serve() {
    // Connections are handled one at a time; others wait in the listen backlog.
    while (Wait(listener_, POLLIN)) {
      int client = ::accept(listener_, nullptr, nullptr);
      if (client < 0) continue;
      Handle(client);
      ::close(client);
    }
  }

  void Handle(int client) {
    HttpTestRequest request;
    char buffer[65536];
    while (!request.complete() && Wait(client, POLLIN)) {
      ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
      if (n <= 0) return;
      request.Add(buffer, static_cast<std::size_t>(n));
    }
    // A request cut short by a stop is neither counted nor logged.
    if (!request.complete()) return;
    // Counted before the answer goes out, so a request that gets an error or no reply at all still
    // shows.
    ++requests_;
    log_.Keep(request);
    Answer(client);
  }

  void Send(int client, const std::string& text) const {
    std::size_t sent = 0;
    while (sent < text.size() && Wait(client, POLLOUT)) {
      // A send may take only part of the text, so the loop goes on from `sent`. MSG_NOSIGNAL turns
      // a closed connection into an error result instead of a signal that would end the test
      // process.
      ssize_t n = ::send(client, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return;
      sent += static_cast<std::size_t>(n);
    }
  }

  void Answer(int client) {
    switch (mode_) {
      case Mode::Ok:
        Send(client,
             "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 2\r\n"
             "Connection: close\r\n\r\n{}");
        break;
      case Mode::Error500:
        Send(client,
             "HTTP/1.1 500 Internal Server Error\r\nContent-Length: 0\r\n"
             "Connection: close\r\n\r\n");
        break;
      // Keeps the connection open without a word until Stop, and holds the only serving thread
      // meanwhile.
      case Mode::Stall:
        while (!stop_) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        break;
      case Mode::Huge: {
        // 100 MB promised; sent until the client hangs up.
        Send(client,
             "HTTP/1.1 200 OK\r\nContent-Length: 104857600\r\n"
             "Connection: close\r\n\r\n");
        const std::string chunk(1 << 16, 'x');
        // 1600 chunks of 65536 bytes make the 104857600 promised in the header.
        for (int i = 0; i < 1600 && !stop_; ++i) {
          ssize_t n = ::send(client, chunk.data(), chunk.size(), MSG_NOSIGNAL);
          if (n <= 0) break;
        }
        break;
      }
      case Mode::RedirectToFile:
        Send(client,
             "HTTP/1.1 302 Found\r\nLocation: file:///etc/passwd\r\nContent-Length: 0\r\n"
             "Connection: close\r\n\r\n");
        break;
    }
  }

  int port_ = 0;
  int listener_ = -1;
  // The test's thread sets the flag and the mode while the serving thread reads them; the request
  // count goes the other way.
  std::atomic<bool> stop_ = false;
  std::atomic<Mode> mode_ = Mode::Ok;
  std::atomic<int> requests_ = 0;
  HttpTestRequestLog log_;
  std::thread thread_;
};

}  // namespace game
