/*
 * Tests the install-referrer post against a local TLS server: first NetworkTool alone, then the
 * whole path from AnalyticManager's settings to the body received. Each posting test starts a
 * server, sends to its host() and waits for the result before it looks at what the server logged.
 * The requests differ mainly in whether they name the server's certificate file, which decides if
 * the connection is accepted.
 */
#include "game/analytics/network_tool.h"

#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "analytics_fixture.h"
#include "game/analytics/moble_info_tool.h"
#include "local_https_server.h"
#include "support/engine_test.h"

namespace game {
namespace {

using namespace std::chrono_literals;

constexpr const char* kAccepted = R"({"result":true,"message":"stored"})";

// "%7B%22a%22" → "{\"a\"".
std::string PercentDecode(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    // Needs two characters after the percent sign: in "%7B" at i = 0, 2 < 3 holds and "{" comes
    // out, while a trailing "%7" is copied as it stands. A "+" is not turned into a space, so the
    // tests expect spaces as %20.
    if (s[i] == '%' && i + 2 < s.size()) {
      out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

NetworkTool::Request Referrer(const LocalHttpsServer& server, const std::string& caFile) {
  NetworkTool::Request r;
  r.host = server.host();
  r.caFile = caFile;
  r.packageName = "com.brickvolley.game";
  r.uuid = "0123456789abcdef0123456789abcdef";
  r.attribution.trackerName = "Organic";
  r.attribution.network = "Organic & more";
  r.attribution.adid = "ad-1";
  // Shorter than the 5 s the tests wait, so a stalled request can end with an error before
  // WaitDone gives up.
  r.timeout = 3000ms;
  return r;
}

TEST(NetworkToolTest, ASelfSignedEndpointIsRefusedUntilItsCertificateIsTrusted) {
  testing_support::TempDir dir;
  LocalHttpsServer server(dir.path(), "200 OK", kAccepted);
  {
    // The block ends this tool before the trusted attempt, which gets a new one, because a tool
    // that has posted refuses to post again, as the next test shows.
    NetworkTool tool;
    ASSERT_TRUE(tool.PostInstallReferrer(Referrer(server, "")));
    ASSERT_TRUE(tool.WaitDone(5s));
    EXPECT_FALSE(tool.result()->transferred);
    // The error must speak of the certificate, so a refused connection or a timeout does not pass
    // for a refusal of trust.
    EXPECT_NE(tool.result()->error.find("certificate"), std::string::npos) << tool.result()->error;
    EXPECT_TRUE(server.bodies().empty());
  }
  NetworkTool tool;
  ASSERT_TRUE(tool.PostInstallReferrer(Referrer(server, server.certificateFile())));
  ASSERT_TRUE(tool.WaitDone(5s));
  ASSERT_TRUE(tool.result()->ok()) << tool.result()->error;
  ASSERT_TRUE(tool.response().has_value());
  EXPECT_TRUE(tool.response()->result);
  EXPECT_EQ(tool.response()->message, "stored");
  // One body after two attempts: the refused one left nothing in the log.
  ASSERT_EQ(server.bodies().size(), 1u);
  EXPECT_EQ(server.requestLines()[0], "POST /packageLog/installreferrer.php HTTP/1.1");

  // packagename, then referrer: the install id, "_", the attribution's non-empty fields in order.
  const std::string body = server.bodies()[0];
  // The first "&" ends the package name, which has none of its own; what follows is the referrer
  // field, checked after its nine-character "referrer=" prefix is cut off.
  const auto amp = body.find('&');
  ASSERT_NE(amp, std::string::npos);
  EXPECT_EQ(body.substr(0, amp), "packagename=com.brickvolley.game");
  const std::string referrer = body.substr(amp + 1);
  ASSERT_TRUE(referrer.starts_with("referrer="));
  EXPECT_EQ(
      PercentDecode(referrer.substr(9)),
      R"(0123456789abcdef0123456789abcdef_{"trackerName":"Organic","network":"Organic & more","adid":"ad-1"})");
}

TEST(NetworkToolTest, AFailedPostIsNotRetried) {
  testing_support::TempDir dir;
  LocalHttpsServer server(dir.path(), "500 Internal Server Error", "{}");
  NetworkTool tool;
  ASSERT_TRUE(tool.PostInstallReferrer(Referrer(server, server.certificateFile())));
  ASSERT_TRUE(tool.WaitDone(5s));
  // A 500 is still an answer, so the status is recorded, yet the same tool turns down the second
  // post.
  EXPECT_EQ(tool.result()->status, 500);
  EXPECT_FALSE(tool.PostInstallReferrer(Referrer(server, server.certificateFile())));
  // Leaves time for a stray second request to arrive before the bodies are counted.
  std::this_thread::sleep_for(100ms);
  EXPECT_EQ(server.bodies().size(), 1u);
}

TEST(NetworkToolTest, TheHostIsOnlyAHost) {
  for (const char* host : {"example.com", "127.0.0.1:8443", "[::1]:443"}) {
    // CheckHost gives an empty string for a host it accepts and a non-empty one otherwise. A port
    // and a bracketed IPv6 address pass; a path, user name, space, query or empty host does not.
    EXPECT_EQ(NetworkTool::CheckHost(host), "") << host;
  }
  for (const char* host : {"", "evil.com/path", "user@example.com", "a b", "example.com?x"}) {
    EXPECT_NE(NetworkTool::CheckHost(host), "") << host;
  }
}

// The attribution service reports how the player came; the game posts it once, with the
// install id, and no token reaches the log.
TEST_F(AnalyticsTest, AReportedAttributionIsPostedOnceWithoutTokensInTheLog) {
  LocalHttpsServer server(dataDir, "200 OK", kAccepted);
  const std::string doc = (dataDir / "attribution.json").string();
  std::ofstream(doc) << R"({"trackerName":"Campaign A","campaign":"spring","adid":"ad-7"})";
  AnalyticManager& analytics = AnalyticManager::Instance();
  // The settings are filled in before StartAnalytics, and the referrer is looked for only after
  // two frames have run.
  analytics.settings().referrerHost = server.host();
  analytics.settings().caFile = server.certificateFile();
  analytics.settings().attributionDocument = doc;
  StartAnalytics({});
  engine->TickFrames(2);
  ASSERT_NE(analytics.referrer(), nullptr);
  ASSERT_TRUE(analytics.referrer()->WaitDone(5s));
  ASSERT_TRUE(analytics.referrer()->result()->ok()) << analytics.referrer()->result()->error;
  EXPECT_EQ(MobleInfoTool::Instance().GoogleAdId, "ad-7");
  ASSERT_EQ(server.bodies().size(), 1u);
  // The body is percent-encoded, so it is decoded before the search for the install id followed by
  // "_{", the start of the attribution JSON.
  EXPECT_NE(PercentDecode(server.bodies()[0]).find(MobleInfoTool::Instance()._UUID + "_{"),
            std::string::npos);
  EXPECT_TRUE(analytics.attribution()->isStarted());
  EXPECT_TRUE(analytics.attribution()->isProduction());  // a product build

  // Logged before the scan, so the lines these two events write are searched for tokens as well.
  analytics.LogEvent("click_stage_chest");
  analytics.LogEvent("lucky_draw_result", "multiple", 2, "reward", "1001");
  for (const std::string& line : logLines) {
    EXPECT_EQ(line.find("app-token-not-for-logs"), std::string::npos) << line;
    for (const auto& [event, token] : analytics.adjustDic) {
      EXPECT_EQ(line.find(token), std::string::npos) << line;
    }
  }
}

}  // namespace
}  // namespace game
