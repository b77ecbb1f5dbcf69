#include <gtest/gtest.h>

#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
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
  EXPECT_TRUE(LogContains("取本地配置key:luck_wheel_times type:int value:15"));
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
  EXPECT_TRUE(LogContains("取远程配置key:luck_wheel_times type:int value:3"));
  EXPECT_TRUE(LogContains("Remote config key:luck_wheel_times value:3"));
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
  EXPECT_TRUE(LogContains("取本地配置key:luck_wheel_times type:int value:15"));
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
    thread_ = std::thread([this, body = std::move(body)] {
      int client = accept(listener_.fd(), nullptr, nullptr);
      if (client < 0) return;
      char buffer[2048];
      (void)!read(client, buffer, sizeof buffer);
      std::string reply = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
                          std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
      (void)!write(client, reply.data(), reply.size());
      close(client);
    });
  }
  ~OneShotServer() {
    listener_.Close();
    thread_.join();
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

}  // namespace
}  // namespace game
