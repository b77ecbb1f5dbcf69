/*
 * Runs the analytics queue against a local receiver that may be down, slow or misbehaving, and
 * checks what arrives, in what order, and what stays on disk. The first tests go through the
 * manager and the fixture; the later ones build a pipeline directly over a queue file in a
 * temporary folder. Sending happens in the background, so the tests poll the pipeline's counters
 * or the receiver until a condition holds or time runs out. Tests of a restart end one pipeline
 * before opening another on the same file.
 */
#include "game/analytics/analytics_pipeline.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <mutex>
#include <thread>

#include <nlohmann/json.hpp>

#include "analytics_fixture.h"
#include "engine/core/log.h"
#include "game/analytics/analyic_logic.h"
#include "game/analytics/moble_info_tool.h"
#include "local_http_server.h"
#include "support/engine_test.h"

namespace game {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using nlohmann::json;

// Builds an event for a single consumer, so each one arrives as one record and the level works as
// its serial number. The time grows by a nanosecond per level, so events with different levels
// never share a time.
QueuedEvent Event(const std::string& name, int level) {
  return {name, AnalyticParams{{"level", level}}, 1700000000000000000 + level, kConsumerApp};
}

// Options with short waits: a request gives up after a second and retries come 50 to 200 ms apart,
// so several attempts fit into the five seconds the tests usually wait.
AnalyticsPipeline::Options Quick(const std::filesystem::path& file, const std::string& collector) {
  AnalyticsPipeline::Options o;
  o.queueFile = file;
  o.collector = collector;
  o.resource.serviceVersion = "0.1.0";
  o.resource.installId = "0123456789abcdef0123456789abcdef";
  o.requestTimeout = 1000ms;
  o.retryFirst = 50ms;
  o.retryMax = 200ms;
  return o;
}

// Every record's "level" attribute over every body the receiver kept.
std::vector<int> LevelsReceived(const LocalHttpServer& server) {
  // Only the first scope of each body is read, which is enough for events made by Event with their
  // single consumer. Repeats are kept: a batch posted twice lists its levels twice.
  std::vector<int> levels;
  for (const std::string& body : server.bodies()) {
    json doc = json::parse(body);
    for (const auto& record : doc["resourceLogs"][0]["scopeLogs"][0]["logRecords"]) {
      for (const auto& a : record["attributes"]) {
        // OTLP's JSON form writes 64-bit integers as strings, so the value is read as text and
        // then converted.
        if (a["key"] == "level")
          levels.push_back(std::stoi(a["value"]["intValue"].get<std::string>()));
      }
    }
  }
  return levels;
}

// Polls every 5 ms and returns as soon as `done` holds. The condition is tested before the clock,
// so one that already holds succeeds whatever the timeout.
bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  const auto end = Clock::now() + timeout;
  while (!done()) {
    if (Clock::now() > end) return false;
    std::this_thread::sleep_for(5ms);
  }
  return true;
}

// The attribute `key` of an OTLP attribute list.
const json* Attribute(const json& attributes, const std::string& key) {
  // The result points into the list passed in, so the document must outlive it. A key that is not
  // there gives null.
  for (const auto& a : attributes) {
    if (a["key"] == key) return &a["value"];
  }
  return nullptr;
}

TEST_F(AnalyticsTest, TheCollectorReceivesOneResourceAndAScopePerService) {
  LocalHttpServer receiver;
  receiver.Start();
  // The receiver is already up here, so the events of the start are delivered and settled first.
  // `before` then marks where the bodies of this test begin.
  AnalyticManager& analytics = StartAnalytics({true, true, receiver.address()});
  ASSERT_TRUE(analytics.pipeline()->WaitSettled(5s));
  const std::size_t before = receiver.bodies().size();
  AnalyicLogic::logLevelClear(7, true, 3);
  analytics.LogEvent("click_stage_chest", "ratio", 0.5f);
  // An empty disk queue alone would not do, as it can be seen before the new events are written. A
  // new body must have arrived as well.
  ASSERT_TRUE(WaitFor(
      [&] {
        return analytics.pipeline()->stats().onDisk == 0 && receiver.bodies().size() > before;
      },
      5s));
  ASSERT_TRUE(analytics.pipeline()->WaitSettled(5s));
  EXPECT_EQ(receiver.paths().back(), "POST /v1/logs HTTP/1.1");

  // The two events may come in one batch or two; gather the records by scope.
  std::map<std::string, std::vector<json>> byScope;
  for (std::size_t i = before; i < receiver.bodies().size(); ++i) {
    json doc = json::parse(receiver.bodies()[i]);
    ASSERT_EQ(doc["resourceLogs"].size(), 1u);
    const json& resource = doc["resourceLogs"][0]["resource"]["attributes"];
    EXPECT_EQ(*Attribute(resource, "service.name"), json({{"stringValue", "brickvolley"}}));
    EXPECT_EQ(*Attribute(resource, "service.version"), json({{"stringValue", "0.1.0"}}));
    EXPECT_EQ(*Attribute(resource, "app.installation.id"),
              json({{"stringValue", MobleInfoTool::Instance()._UUID}}));
    for (const auto& scope : doc["resourceLogs"][0]["scopeLogs"]) {
      for (const auto& r : scope["logRecords"]) byScope[scope["scope"]["name"]].push_back(r);
    }
  }
  // Both events go to the app and social scopes, giving two records in each.
  ASSERT_EQ(byScope["brickvolley.app"].size(), 2u);
  ASSERT_EQ(byScope["brickvolley.social"].size(), 2u);
  ASSERT_EQ(byScope["brickvolley.attribution"].size(), 1u);  // only the chest has a row

  const json& app = byScope["brickvolley.app"][0];
  EXPECT_EQ(app["eventName"], "level_clear");
  EXPECT_EQ(app["body"], json({{"stringValue", "level_clear"}}));
  EXPECT_EQ(app["severityNumber"], 9);
  EXPECT_TRUE(app["timeUnixNano"].is_string());
  EXPECT_EQ(*Attribute(app["attributes"], "event.name"), json({{"stringValue", "level_clear"}}));
  // Parameters keep their types, as each service takes them.
  EXPECT_EQ(*Attribute(app["attributes"], "level"), json({{"intValue", "7"}}));
  EXPECT_EQ(*Attribute(app["attributes"], "star"), json({{"intValue", "3"}}));
  // The same boolean is text for the app service and stays a boolean for the social one.
  EXPECT_EQ(*Attribute(app["attributes"], "result"), json({{"stringValue", "true"}}));
  // 0.5 has an exact binary form, so the float given to LogEvent equals the double in the JSON.
  EXPECT_EQ(*Attribute(byScope["brickvolley.app"][1]["attributes"], "ratio"),
            json({{"doubleValue", 0.5}}));
  const json& social = byScope["brickvolley.social"][0];
  EXPECT_EQ(*Attribute(social["attributes"], "result"), json({{"boolValue", true}}));
  EXPECT_EQ(*Attribute(social["attributes"], "level"), json({{"intValue", "7"}}));
  const json& attribution = byScope["brickvolley.attribution"][0];
  EXPECT_EQ(attribution["eventName"], "click_stage_chest");
  EXPECT_EQ(*Attribute(attribution["attributes"], "attribution.token"),
            json({{"stringValue", analytics.adjustDic.at("click_stage_chest")}}));
  // The attribution service takes the number as text, where the app service got a double.
  EXPECT_EQ(*Attribute(attribution["attributes"], "ratio"), json({{"stringValue", "0.5"}}));
}

// Consent withdrawn: what is still queued stays on the machine until it is given again.
TEST_F(AnalyticsTest, WithdrawnConsentHoldsTheQueue) {
  LocalHttpServer receiver;  // down while the events are queued
  AnalyticManager& analytics = StartAnalytics({true, true, receiver.address()});
  analytics.LogEvent("click_remove");
  analytics.LogEvent("click_rocket");
  // A failed post shows that the pipeline was really trying to send before consent is withdrawn.
  ASSERT_TRUE(WaitFor([&] { return analytics.pipeline()->stats().failedPosts >= 1; }, 5s));
  SaveManager::SetBool(SaveFlags::kGdpr, false);
  receiver.Start();
  std::this_thread::sleep_for(400ms);  // two retry waits of this test's pipeline
  EXPECT_EQ(receiver.requests(), 0);
  // At least two rather than exactly two, because the events of the start were queued while the
  // receiver was down too.
  EXPECT_GE(analytics.pipeline()->stats().onDisk, 2u);
  SaveManager::SetBool(SaveFlags::kGdpr, true);
  ASSERT_TRUE(WaitFor([&] { return analytics.pipeline()->stats().onDisk == 0; }, 5s));
  EXPECT_GE(receiver.requests(), 1);
}

TEST(AnalyticsPipelineTest, EventsWaitForAReceiverThatIsDown) {
  testing_support::TempDir dir;
  LocalHttpServer receiver;  // not started yet
  // The receiver chose its port when it was constructed, so the address is known although nothing
  // listens on it yet.
  AnalyticsPipeline pipeline(Quick(dir.path() / "q.db", receiver.address()));
  for (int level = 1; level <= 3; ++level) pipeline.Enqueue(Event("level_clear", level));
  // A second failure shows that the pipeline tries again by itself. The events must still be on
  // disk after it.
  ASSERT_TRUE(WaitFor([&] { return pipeline.stats().failedPosts >= 2; }, 5s));
  EXPECT_EQ(pipeline.stats().onDisk, 3u);
  receiver.Start();
  ASSERT_TRUE(WaitFor([&] { return pipeline.stats().onDisk == 0; }, 5s));
  EXPECT_EQ(LevelsReceived(receiver), (std::vector<int>{1, 2, 3}));
}

TEST(AnalyticsPipelineTest, EventsQueuedBeforeAKillArriveAfterTheNextStart) {
  testing_support::TempDir dir;
  const auto file = dir.path() / "q.db";
  LocalHttpServer receiver;  // down while the first run queues
  // Fork copies only the calling thread. Neither the receiver's thread nor a pipeline has been
  // started yet, so the child begins with nothing half copied and makes a pipeline of its own.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    AnalyticsPipeline pipeline(Quick(file, receiver.address()));
    for (int level = 1; level <= 5; ++level) pipeline.Enqueue(Event("level_clear", level));
    WaitFor([&] { return pipeline.stats().onDisk == 5; }, 5s);
    // The two processes share no memory after the fork, so a file tells the parent that the queue
    // is written.
    std::ofstream(dir.path() / "queued") << "yes";
    // The child must never return into the test runner, or it would go on with the tests too.
    // SIGKILL runs no destructors, so whatever arrives later can only come from the queue file.
    for (;;) pause();  // killed here, between queue and send
  }
  ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(dir.path() / "queued"); }, 10s));
  kill(child, SIGKILL);
  // Waits until the child is really gone before a second pipeline opens the same file.
  waitpid(child, nullptr, 0);

  receiver.Start();
  AnalyticsPipeline next(Quick(file, receiver.address()));
  ASSERT_TRUE(WaitFor([&] { return next.stats().delivered == 5; }, 5s));
  EXPECT_EQ(LevelsReceived(receiver), (std::vector<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(next.stats().onDisk, 0u);
}

// The second field of Linux's statm is the resident size in pages. With 4096-byte pages the factor
// is 4, so 5000 pages make 20000 KB.
long ResidentKilobytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// A receiver that misbehaves costs a bounded time and memory, and loses nothing queued.
TEST(AnalyticsPipelineTest, AMisbehavingReceiverCostsBoundedTimeAndLosesNothing) {
  struct Case {
    const char* what;
    LocalHttpServer::Mode mode;
    bool takesTheBatch;  // a 2xx status, however long its answer
  };
  const Case cases[] = {
      {"answers 500", LocalHttpServer::Mode::Error500, false},
      {"stalls", LocalHttpServer::Mode::Stall, false},
      {"redirects to file://", LocalHttpServer::Mode::RedirectToFile, false},
      {"sends 100 MB", LocalHttpServer::Mode::Huge, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing_support::TempDir dir;
    LocalHttpServer receiver;
    receiver.Start(c.mode);
    const long memoryBefore = ResidentKilobytes();
    const auto start = Clock::now();
    auto pipeline =
        std::make_unique<AnalyticsPipeline>(Quick(dir.path() / "q.db", receiver.address()));
    for (int level = 1; level <= 3; ++level) pipeline->Enqueue(Event("level_clear", level));
    ASSERT_TRUE(WaitFor(
        [&] {
          auto s = pipeline->stats();
          // A slow machine may fail the first post before the last event is written.
          return c.takesTheBatch ? s.delivered == 3 : s.failedPosts >= 1 && s.onDisk == 3;
        },
        5s));
    EXPECT_LT(Clock::now() - start, 3s);  // one request's time limit, plus a margin
    // The limit is 20 MB of growth, while the huge answer promises 100 MB: a pipeline that held
    // the whole answer in memory would go over it.
    EXPECT_LT(ResidentKilobytes() - memoryBefore, 20 * 1024);
    EXPECT_EQ(pipeline->stats().onDisk, c.takesTheBatch ? 0u : 3u);
    // A batch answered with a 2xx status counts as delivered, so there is nothing left to send
    // again.
    if (c.takesTheBatch) continue;
    receiver.Start(LocalHttpServer::Mode::Ok);
    ASSERT_TRUE(WaitFor([&] { return pipeline->stats().onDisk == 0; }, 5s));
    std::vector<int> levels = LevelsReceived(receiver);
    // The receiver keeps a body before it answers, so the posts that failed are in the list too,
    // as in 1, 2, 3, 1, 2, 3. Only the last three levels belong to the delivery that succeeded.
    EXPECT_EQ(std::vector<int>(levels.end() - 3, levels.end()), (std::vector<int>{1, 2, 3}));
  }
}

TEST(AnalyticsPipelineTest, StoppingAbortsAStalledPostAndKeepsTheQueue) {
  testing_support::TempDir dir;
  LocalHttpServer receiver;
  receiver.Start(LocalHttpServer::Mode::Stall);
  auto options = Quick(dir.path() / "q.db", receiver.address());
  // With a limit of 30 seconds, stopping in under 2 can only come from aborting the post, not from
  // its timeout.
  options.requestTimeout = 30000ms;
  auto pipeline = std::make_unique<AnalyticsPipeline>(options);
  pipeline->Enqueue(Event("level_clear", 1));
  // Once the request has been counted the receiver holds it unanswered, so the pipeline is stopped
  // in the middle of a post.
  ASSERT_TRUE(WaitFor([&] { return receiver.requests() == 1; }, 5s));
  pipeline->Enqueue(Event("level_clear", 2));  // still in memory when the game quits, maybe
  const auto start = Clock::now();
  pipeline.reset();
  EXPECT_LT(Clock::now() - start, 2s);
  receiver.Start(LocalHttpServer::Mode::Ok);
  AnalyticsPipeline next(Quick(dir.path() / "q.db", receiver.address()));
  // Both events must come from the file: the first was received but never acknowledged, so it is
  // sent again, and the second was queued just before the stop.
  ASSERT_TRUE(WaitFor([&] { return next.stats().delivered == 2; }, 5s));
}

TEST(AnalyticsPipelineTest, TheQueueDropsTheOldestBeyondItsCapAndCountsThem) {
  testing_support::TempDir dir;
  auto options = Quick(dir.path() / "q.db", "");  // no collector: nothing leaves
  options.queueCap = 4;
  std::vector<std::string> logged;
  std::mutex logMutex;
  engine::Log::SetEnabled(true);
  // The sink may be called from another thread than the test's, hence the lock around the list.
  engine::Log::SetSink([&](engine::Log::Level, std::string_view line) {
    std::lock_guard lock(logMutex);
    logged.emplace_back(line);
  });
  // Declared after the list and the mutex, so it is destroyed before them and takes away the sink
  // that refers to both, also when an ASSERT leaves the test early.
  struct SinkReset {
    ~SinkReset() { engine::Log::SetSink({}); }
  } sinkReset;
  {
    // The block ends this pipeline before the log is searched and before the next one opens the
    // same file.
    AnalyticsPipeline pipeline(options);
    for (int level = 1; level <= 6; ++level) pipeline.Enqueue(Event("level_clear", level));
    ASSERT_TRUE(pipeline.WaitSettled(5s));
    // Six events against a cap of four: levels 1 and 2 are dropped, 3 to 6 stay.
    EXPECT_EQ(pipeline.stats().onDisk, 4u);
    EXPECT_EQ(pipeline.stats().dropped, 2);
  }
  EXPECT_TRUE(std::any_of(logged.begin(), logged.end(), [](const std::string& line) {
    return line.find("analytics queue is full") != std::string::npos;
  }));
  LocalHttpServer receiver;
  receiver.Start();
  options.collector = receiver.address();
  AnalyticsPipeline next(options);
  ASSERT_TRUE(WaitFor([&] { return next.stats().delivered == 4; }, 5s));
  EXPECT_EQ(LevelsReceived(receiver), (std::vector<int>{3, 4, 5, 6}));
  EXPECT_EQ(next.stats().dropped, 2);  // the count lives in the file
}

TEST(AnalyticsPipelineTest, CollectorAddresses) {
  struct Case {
    const char* address;
    bool usable;
  };
  // HTTPS is accepted for a remote host, plain HTTP only for the loopback ones. User information
  // is refused: a loopback address in front of an @ is just a user name, and the host is what
  // follows it.
  const Case cases[] = {
      {"https://otel.example.com:4318", true},
      {"http://127.0.0.1:4318", true},
      {"http://localhost:4318/", true},
      {"http://[::1]:4318", true},
      {"http://otel.example.com:4318", false},
      {"http://127.0.0.1@otel.example.com", false},
      {"https://user:pw@otel.example.com", false},
      {"file:///tmp/x", false},
      {"ftp://otel.example.com", false},
  };
  for (const Case& c : cases) {
    // CheckCollector returns an empty string for an address that can be used.
    EXPECT_EQ(AnalyticsPipeline::CheckCollector(c.address).empty(), c.usable) << c.address;
  }
}

}  // namespace
}  // namespace game
