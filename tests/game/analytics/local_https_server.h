/*
 * Runs a TLS endpoint on a background thread, so a test can point a client at a real socket. The
 * constructor makes the certificate, prepares the TLS context, binds a port and starts the thread
 * last. Serve then takes one connection at a time, and Handle reads one request into the log and
 * sends the fixed reply. Tests read the log and the handshake count from their own thread
 * meanwhile. The destructor joins the thread before it frees what Serve uses.
 */
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "http_test_request.h"

namespace game {

// An HTTPS server on 127.0.0.1 for the tests, with a certificate made when it starts: a fresh
// P-256 key, self-signed, for the address 127.0.0.1. Its PEM file (certificateFile) is what a
// client must trust to talk to it. Every request body read is kept; each is answered with
// `answer` (an HTTP status line and body). TLS 1.2 or newer.
class LocalHttpsServer {
 public:
  LocalHttpsServer(const std::filesystem::path& dir, std::string answerStatus,
                   std::string answerBody)
      : status_(std::move(answerStatus)), body_(std::move(answerBody)) {
    certificateFile_ = (dir / "server-cert.pem").string();
    MakeCertificate();
    ctx_ = SSL_CTX_new(TLS_server_method());
    SSL_CTX_set_min_proto_version(ctx_, TLS1_2_VERSION);
    SSL_CTX_use_certificate(ctx_, cert_);
    SSL_CTX_use_PrivateKey(ctx_, key_);
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    // The port stays 0, so the system picks a free one at bind; getsockname then reads it back for
    // host().
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    ::listen(listener_, 4);
    // Must come last: Serve uses the context and the listening socket as soon as it runs.
    thread_ = std::thread([this] { Serve(); });
  }

  ~LocalHttpsServer() {
    // Wait looks at this flag between polls of at most 20 ms, which lets Serve leave its loop.
    stop_ = true;
    thread_.join();
    ::close(listener_);
    SSL_CTX_free(ctx_);
    // The context took references of its own to the certificate and key, so these calls release
    // the ones MakeCertificate created.
    X509_free(cert_);
    EVP_PKEY_free(key_);
  }

  std::string host() const { return "127.0.0.1:" + std::to_string(port_); }
  const std::string& certificateFile() const { return certificateFile_; }
  std::vector<std::string> bodies() const { return log_.bodies(); }
  std::vector<std::string> requestLines() const { return log_.lines(); }
  int handshakes() const { return handshakes_; }

 private:
  void MakeCertificate() {
    key_ = EVP_EC_gen("P-256");
    cert_ = X509_new();
    // The field counts from zero: 2 means X.509 version 3, which the extensions below need.
    X509_set_version(cert_, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert_), 1);
    // Valid from a minute ago to an hour ahead, so a small clock difference does not matter.
    X509_gmtime_adj(X509_getm_notBefore(cert_), -60);
    X509_gmtime_adj(X509_getm_notAfter(cert_), 3600);
    X509_set_pubkey(cert_, key_);
    X509_NAME* name = X509_get_subject_name(cert_);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    X509_set_issuer_name(cert_, name);
    X509V3_CTX v3;
    X509V3_set_ctx_nodb(&v3);
    X509V3_set_ctx(&v3, cert_, cert_, nullptr, nullptr, 0);
    // A client that connects by IP address matches it against the alternative name, and CA:TRUE
    // lets the certificate serve as its own trust anchor.
    for (auto [nid, value] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1"},
                              std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
      X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &v3, nid, value);
      X509_add_ext(cert_, ext, -1);
      X509_EXTENSION_free(ext);
    }
    // The signature covers everything set above, so signing comes after the last change.
    X509_sign(cert_, key_, EVP_sha256());
    FILE* out = std::fopen(certificateFile_.c_str(), "w");
    PEM_write_X509(out, cert_);
    std::fclose(out);
  }

  bool Wait(int fd) const {
    while (!stop_) {
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, 20) > 0) return true;
    }
    return false;
  }

  void Serve() {
    while (Wait(listener_)) {
      int client = ::accept(listener_, nullptr, nullptr);
      if (client < 0) continue;
      SSL* ssl = SSL_new(ctx_);
      SSL_set_fd(ssl, client);
      if (SSL_accept(ssl) == 1) {
        ++handshakes_;
        Handle(ssl);
      }
      SSL_shutdown(ssl);
      SSL_free(ssl);
      ::close(client);
    }
  }

  void Handle(SSL* ssl) {
    HttpTestRequest request;
    char buffer[16384];
    while (!request.complete()) {
      int n = SSL_read(ssl, buffer, sizeof buffer);
      // The peer closed or failed before the request was whole: nothing is logged and no reply
      // goes out.
      if (n <= 0) return;
      request.Add(buffer, static_cast<std::size_t>(n));
    }
    // Kept before the reply is written, so a client that has its answer can count on the body
    // being in the log.
    log_.Keep(request);
    std::string reply = "HTTP/1.1 " + status_ + "\r\nContent-Type: application/json\r\n" +
                        "Content-Length: " + std::to_string(body_.size()) +
                        "\r\nConnection: close\r\n\r\n" + body_;
    SSL_write(ssl, reply.data(), static_cast<int>(reply.size()));
  }

  std::string status_, body_;
  std::string certificateFile_;
  EVP_PKEY* key_ = nullptr;
  X509* cert_ = nullptr;
  SSL_CTX* ctx_ = nullptr;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_ = false;
  std::atomic<int> handshakes_ = 0;
  HttpTestRequestLog log_;
  std::thread thread_;
};

}  // namespace game
