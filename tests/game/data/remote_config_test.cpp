#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/engine.h"
#include "engine/events/event_bus.h"
#include "engine/platform/device.h"
#include "game/data/game_config.h"
#include "game/data/remote_config_key.h"
#include "game/data/remote_config_manager.h"
#include "game/data/web_addresses.h"
#include "support/engine_test.h"
#include "support/loopback_listener.h"

namespace game {
namespace {

using namespace std::chrono_literals;

class RemoteConfigTest : public testing_support::EngineTest {
 protected:
  // Starts the service on `source`, waits for its worker and runs one frame.
  RemoteConfigManager& Start(const std::string& source) {
    auto& rc = RemoteConfigManager::Instance();
    rc.SetSource(source);
    rc.InitSDK();
    EXPECT_TRUE(rc.service()->WaitIdle(15s));
    engine->Tick();
    return rc;
  }
  std::string WriteSettings(const std::string& json) {
    auto path = dataDir / "settings.json";
    std::ofstream(path) << json;
    return path.string();
  }
};

TEST_F(RemoteConfigTest, BeforeStartEveryReadIsTheLocalDefault) {
  auto& rc = RemoteConfigManager::Instance();
  EXPECT_EQ(rc.GetIntRemoteConfig(RemoteConfigKey::luck_wheel_times), 15);
  EXPECT_TRUE(LogContains("取本地配置key:luck_wheel_times type:int"));
  EXPECT_EQ(rc.GetIntRemoteConfig(RemoteConfigKey::interstitial_ad_scene), 4);
  EXPECT_TRUE(rc.GetBoolRemoteConfig(RemoteConfigKey::GDPR_POPUP));
  EXPECT_EQ(rc.GetStringRemoteConfig(RemoteConfigKey::UPDATE_WINDOW),
            R"({"upgdate_to_version":"0.1.0"})");
  EXPECT_EQ(rc.GetIntRemoteConfig(""), 0);
}

TEST_F(RemoteConfigTest, OfflineWithoutAddressKeepsDefaults) {
  auto& rc = Start("");
  EXPECT_TRUE(rc.isAvailable());
  EXPECT_EQ(rc.service()->lastFetchStatus(), RemoteConfigService::FetchStatus::Failure);
  EXPECT_EQ(rc.GetIntRemoteConfig(RemoteConfigKey::luck_wheel_times), 15);
  EXPECT_EQ(rc.GetIntRemoteConfig(RemoteConfigKey::interstitial_ad_interval), 60);
}

TEST_F(RemoteConfigTest, UnreachableServerKeepsDefaults) {
  auto& rc = Start("http://127.0.0.1:9/settings.json");
  EXPECT_EQ(rc.service()->lastFetchStatus(), RemoteConfigService::FetchStatus::Failure);
  EXPECT_EQ(rc.GetIntRemoteConfig(RemoteConfigKey::luck_wheel_times), 15);
}

TEST_F(RemoteConfigTest, SettingsFileIsActivated) {
  double elapsed = -1;
  engine::EventBus::Of().Register<RemoteConfigReadyEvent>(
      this, [&](RemoteConfigReadyEvent& e) { elapsed = e.elapsedSeconds; });
  auto& rc = Start(WriteSettings(R"({"luck_wheel_times": 3, "boolean_gdpr_show": "FALSE",
      "interstitial_ad_interval": 4294967299, "use_amazon_logic": 1})"));
  EXPECT_EQ(rc.GetIntRemoteConfig(RemoteConfigKey::luck_wheel_times), 3);
  EXPECT_TRUE(LogContains("取远程配置key:luck_wheel_times type:int"));
  EXPECT_TRUE(LogContains("Remote config key:luck_wheel_times type:number"));
  EXPECT_FALSE(LogContains("value:")) << "a setting's value never reaches the log";
  EXPECT_FALSE(rc.GetBoolRemoteConfig(RemoteConfigKey::GDPR_POPUP));
  EXPECT_TRUE(rc.GetBoolRemoteConfig(RemoteConfigKey::use_amazon_logic));
  EXPECT_EQ(rc.GetIntRemoteConfig(RemoteConfigKey::interstitial_ad_interval), 3);  // 32 bits
  EXPECT_FLOAT_EQ(rc.GetFloatRemoteConfig(RemoteConfigKey::luck_wheel_times), 3.0f);
  // Keys the document does not hold keep their registered default.
  EXPECT_EQ(rc.GetIntRemoteConfig(RemoteConfigKey::interstitial_ad_scene), 4);
  EXPECT_GE(elapsed, 0.0);
  engine::EventBus::Of().UnregisterAll(this);
}

TEST_F(RemoteConfigTest, ValueThatDoesNotConvertReadsTheDefault) {
  auto& rc = Start(WriteSettings(R"({"luck_wheel_times": "many", "boolean_gdpr_show": 7})"));
  EXPECT_EQ(rc.GetIntRemoteConfig(RemoteConfigKey::luck_wheel_times), 15);
  EXPECT_TRUE(LogContains("取本地配置key:luck_wheel_times type:int"));
  EXPECT_TRUE(rc.GetBoolRemoteConfig(RemoteConfigKey::GDPR_POPUP));  // the default
}

TEST_F(RemoteConfigTest, WebAddressesAreSettingsThatMustBeWebAddresses) {
  // Defaults first: every page lives on the reserved example domain.
  for (const WebAddressSetting& address : WebAddresses::All()) {
    EXPECT_EQ(WebAddresses::Get(address), address.fallback) << address.key;
    EXPECT_EQ(address.fallback.rfind("https://brickvolley.example/", 0), 0u) << address.key;
  }
  EXPECT_EQ(WebAddresses::All().size(), 2u + WebAddresses::kPartnerCount);

  Start(WriteSettings(R"json({"url_social_page": "https://ours.example/social",
      "url_privacy_policy": "javascript:alert(1)",
      "url_partner_policy_03": "https://x.example/\"><b>",
      "url_partner_policy_04": "http://partner.example/privacy"})json"));
  EXPECT_EQ(WebAddresses::Get(WebAddresses::SocialPage()), "https://ours.example/social");
  EXPECT_EQ(WebAddresses::Get(WebAddresses::PrivacyPolicy()), GameConfig::URL_Privacy);
  std::vector<std::string> partners = WebAddresses::PartnerAddresses();
  ASSERT_EQ(partners.size(), 19u);
  EXPECT_EQ(partners[2], "https://brickvolley.example/partners/03");
  EXPECT_EQ(partners[3], "http://partner.example/privacy");
  EXPECT_EQ(partners[18], "https://brickvolley.example/partners/19");
}

TEST_F(RemoteConfigTest, DocumentThatIsNoObjectIsAFailedFetch) {
  auto& rc = Start(WriteSettings("[1, 2"));
  EXPECT_EQ(rc.service()->lastFetchStatus(), RemoteConfigService::FetchStatus::Failure);
  EXPECT_EQ(rc.GetIntRemoteConfig(RemoteConfigKey::luck_wheel_times), 15);
}

TEST_F(RemoteConfigTest, ServiceThatCannotStartLogsAndKeepsDefaults) {
  auto& rc = RemoteConfigManager::Instance();
  rc.SetServiceEnabled(false);
  Start(WriteSettings(R"({"luck_wheel_times": 3})"));
  EXPECT_FALSE(rc.isAvailable());
  EXPECT_TRUE(LogContains("Could not resolve all remote config dependencies: UnavailableOther"));
  EXPECT_EQ(rc.GetIntRemoteConfig(RemoteConfigKey::luck_wheel_times), 15);
}

// A one-shot HTTP server on the loopback address.
class OneShotServer {
 public:
  explicit OneShotServer(std::string body) : listener_(1) {
    // The thread keeps its own copy of the socket: the listener's field changes when it closes.
    thread_ = std::thread([fd = listener_.fd(), body = std::move(body)] {
      int client = accept(fd, nullptr, nullptr);
      if (client < 0) return;
      char buffer[2048];
      (void)!read(client, buffer, sizeof buffer);
      std::string reply = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                          std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
      (void)!write(client, reply.data(), reply.size());
      close(client);
    });
  }
  // Shutting the socket down wakes a thread still waiting in accept; it is closed only once the
  // thread is done with it, so its number cannot be taken by another socket meanwhile.
  ~OneShotServer() {
    shutdown(listener_.fd(), SHUT_RDWR);
    thread_.join();
    listener_.Close();
  }
  std::string url() const { return listener_.Url("/rc.json"); }

 private:
  testing_support::LoopbackListener listener_;
  std::thread thread_;
};

TEST_F(RemoteConfigTest, SettingsFromAnHttpAddress) {
  OneShotServer server(R"({"luck_wheel_times": 7})");
  auto& rc = Start(server.url());
  EXPECT_EQ(rc.service()->lastFetchStatus(), RemoteConfigService::FetchStatus::Success)
      << rc.service()->lastFetchError();
  EXPECT_EQ(rc.GetIntRemoteConfig(RemoteConfigKey::luck_wheel_times), 7);
}

// The game may quit at any moment of a fetch that hangs: the worker is stopped while the
// manager it reports to is still whole.
TEST_F(RemoteConfigTest, QuittingWhileAFetchHangsIsSafe) {
  testing_support::LoopbackListener silent;  // takes the connection, never answers
  for (int frames : {5, 50, 300}) {
    auto& rc = RemoteConfigManager::Instance();
    rc.SetSource(silent.Url("/rc.json"));
    rc.InitSDK();
    auto until = std::chrono::steady_clock::now() + 5s;
    while (rc.service()->lastFetchStatus() != RemoteConfigService::FetchStatus::Pending &&
           std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(1ms);
    }
    for (int i = 0; i < frames; ++i) engine->Tick();
    EXPECT_EQ(rc.service()->lastFetchStatus(), RemoteConfigService::FetchStatus::Pending)
        << frames << " frames: the fetch is still waiting when the game quits";
    EXPECT_EQ(rc.GetIntRemoteConfig(RemoteConfigKey::luck_wheel_times), 15);
    RestartEngine();
  }
}

TEST_F(RemoteConfigTest, ASettingsFileOverOneMebibyteIsNotRead) {
  std::string big = R"({"luck_wheel_times": 3, "pad": ")" + std::string(1 << 20, 'x') + "\"}";
  auto& rc = Start(WriteSettings(big));
  EXPECT_EQ(rc.service()->lastFetchStatus(), RemoteConfigService::FetchStatus::Failure);
  EXPECT_NE(rc.service()->lastFetchError().find("settings.json: the settings document is larger "
                                                "than 1 MiB; not read"),
            std::string::npos)
      << rc.service()->lastFetchError();
  EXPECT_EQ(rc.GetIntRemoteConfig(RemoteConfigKey::luck_wheel_times), 15);
  RestartEngine();
  auto& zero = Start("/dev/zero");
  EXPECT_NE(zero.service()->lastFetchError().find("/dev/zero: the settings document is larger"),
            std::string::npos)
      << zero.service()->lastFetchError();
}

TEST_F(RemoteConfigTest, AnHttpDocumentOverOneMebibyteSaysSo) {
  OneShotServer server(std::string((1 << 20) + 10, ' ') + "{}");
  auto& rc = Start(server.url());
  EXPECT_EQ(rc.service()->lastFetchStatus(), RemoteConfigService::FetchStatus::Failure);
  EXPECT_EQ(rc.service()->lastFetchError(),
            server.url() + ": the settings document is larger than 1 MiB; not read");
}

// A local HTTPS server (openssl s_server, a certificate of its own that the test trusts)
// answering each path with the file of that name, which holds a whole HTTP response.
class LocalHttpsServer {
 public:
  LocalHttpsServer(const std::filesystem::path& dir, const std::string& extraFlags) : dir_(dir) {
    port_ = FreePort();
    const std::string cmd = "cd " + dir.string() + " && (openssl s_server -quiet -HTTP -accept " +
                            std::to_string(port_) + " -cert cert.pem -key key.pem " + extraFlags +
                            " >server.log 2>&1 & echo $! > server.pid)";
    if (std::system(cmd.c_str()) != 0) return;
    std::ifstream(dir / "server.pid") >> pid_;
    for (int i = 0; i < 100 && !Accepts(); ++i) std::this_thread::sleep_for(50ms);
  }
  ~LocalHttpsServer() {
    if (pid_ > 0) kill(pid_, SIGTERM);
  }
  bool running() const { return Accepts(); }
  std::string url(const std::string& path) const {
    return "https://127.0.0.1:" + std::to_string(port_) + "/" + path;
  }

  // A key and a self-signed certificate for 127.0.0.1 in `dir`; false without openssl.
  static bool MakeCertificate(const std::filesystem::path& dir) {
    const std::string cmd = "cd " + dir.string() +
                            " && openssl req -x509 -newkey rsa:2048 -nodes -keyout key.pem "
                            "-out cert.pem -days 1 -subj /CN=127.0.0.1 "
                            "-addext subjectAltName=IP:127.0.0.1 >/dev/null 2>&1";
    return std::system(cmd.c_str()) == 0;
  }

 private:
  static int FreePort() {
    testing_support::LoopbackListener free;
    return free.port();  // closed with the listener, for the server to take
  }
  bool Accepts() const {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<std::uint16_t>(port_));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    close(fd);
    return ok;
  }

  std::filesystem::path dir_;
  int port_ = 0;
  int pid_ = 0;
};

// Settings over HTTPS stay on HTTPS: a redirect to plain HTTP is refused and the defaults
// apply; a server that offers only TLS 1.1 is refused; the log shows no credentials or query.
TEST_F(RemoteConfigTest, HttpsNeverFallsBackToHttpNorToOldTls) {
  testing_support::TempDir dir;
  if (!LocalHttpsServer::MakeCertificate(dir.path())) GTEST_SKIP() << "no openssl";
  OneShotServer plain(R"({"luck_wheel_times": 3})");
  std::ofstream(dir.path() / "ok.json")
      << "HTTP/1.0 200 OK\r\nContent-Type: application/json\r\n\r\n{\"luck_wheel_times\": 9}";
  std::ofstream(dir.path() / "moved.json")
      << "HTTP/1.0 302 Found\r\nLocation: " << plain.url() << "\r\nContent-Length: 0\r\n\r\n";
  LocalHttpsServer https(dir.path(), "");
  ASSERT_TRUE(https.running());
  const std::string ca = (dir.path() / "cert.pem").string();

  // The server and its certificate work: its own document applies.
  RemoteConfigManager::Instance().SetTrustedCertificates(ca);
  auto& ok = Start(https.url("ok.json"));
  EXPECT_EQ(ok.GetIntRemoteConfig(RemoteConfigKey::luck_wheel_times), 9)
      << ok.service()->lastFetchError();

  RestartEngine();
  RemoteConfigManager::Instance().SetTrustedCertificates(ca);
  const std::string secretUrl =
      "https://user:hunter2@127.0.0.1" +
      https.url("moved.json").substr(std::string("https://127.0.0.1").size()) + "?key=s3cret";
  auto& moved = Start(secretUrl);
  EXPECT_EQ(moved.service()->lastFetchStatus(), RemoteConfigService::FetchStatus::Failure);
  EXPECT_EQ(moved.GetIntRemoteConfig(RemoteConfigKey::luck_wheel_times), 15);
  const std::string error = moved.service()->lastFetchError();
  EXPECT_EQ(error.find("hunter2"), std::string::npos) << error;
  EXPECT_EQ(error.find("s3cret"), std::string::npos) << error;
  EXPECT_FALSE(LogContains("hunter2") || LogContains("s3cret"));

  LocalHttpsServer old(dir.path(), "-tls1_1 -cipher DEFAULT@SECLEVEL=0");
  if (!old.running()) GTEST_SKIP() << "this system's OpenSSL will not even serve TLS 1.1";
  RestartEngine();
  RemoteConfigManager::Instance().SetTrustedCertificates(ca);
  auto& refused = Start(old.url("ok.json"));
  EXPECT_EQ(refused.service()->lastFetchStatus(), RemoteConfigService::FetchStatus::Failure);
  EXPECT_EQ(refused.GetIntRemoteConfig(RemoteConfigKey::luck_wheel_times), 15);
}

}  // namespace
}  // namespace game
