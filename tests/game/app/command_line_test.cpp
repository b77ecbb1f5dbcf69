/*
 * Checks command-line parsing from both sides: accepted arguments must land in the right fields,
 * and rejected ones must give no result and an exact error text. The tests go through one helper
 * that calls CommandLine::Parse, so a case needs only its argument list.
 */
#include <gtest/gtest.h>

#include "game/app/command_line.h"

namespace {

using game::CommandLine;

// Hands the message back only to callers that pass `error`; the others look at the result alone.
std::optional<CommandLine> Parse(std::vector<std::string> args, std::string* error = nullptr) {
  std::string e;
  auto r = CommandLine::Parse(args, e);
  if (error) *error = e;
  return r;
}

TEST(CommandLineTest, AcceptsEveryDocumentedFlag) {
  // Mixes the two ways to give a value, "--seed=9" and "--frames 30", in one call.
  auto cl =
      Parse({"--headless", "--frames",        "30",      "--autoplay", "--levels", "3-7",
             "--seed=9",   "--report",        "r.json",  "--data-dir", "/tmp/d",   "--assets",
             "a",          "--lang",          "zh-Hans", "--size",     "720x1280", "--dev-log",
             "--product",  "--remote-config", "cfg.json"});
  ASSERT_TRUE(cl);
  EXPECT_TRUE(cl->headless);
  EXPECT_EQ(cl->frames, 30);
  EXPECT_TRUE(cl->autoplay);
  EXPECT_EQ(cl->levels, std::make_pair(3, 7));
  EXPECT_EQ(cl->seed, 9u);
  EXPECT_EQ(cl->reportPath, "r.json");
  EXPECT_EQ(cl->dataDir, "/tmp/d");
  EXPECT_EQ(cl->lang, "zh-Hans");
  EXPECT_EQ(cl->width, 720);
  EXPECT_EQ(cl->height, 1280);
  EXPECT_TRUE(cl->devLog && cl->product);
  EXPECT_EQ(cl->remoteConfig, "cfg.json");
}

TEST(CommandLineTest, RejectsBadInputWithAMessageNamingTheFlag) {
  // The whole message is compared, so a change of wording in the parser needs the same change
  // here. The later cases concern flags that are valid alone but not in that combination, or that
  // lack a companion, such as "--tries 5" without "--difficulty".
  struct Case {
    std::vector<std::string> args;
    std::string expected;
  };
  const Case cases[] = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"--frames"}, "option '--frames' needs a value"},
      {{"--frames", "-3"}, "bad value '-3' for option '--frames'"},
      {{"--frames", "12x"}, "bad value '12x' for option '--frames'"},
      {{"--levels", "9-3"}, "bad value '9-3' for option '--levels'"},
      {{"--size", "540"}, "bad value '540' for option '--size'"},
      {{"--lang", "fr"}, "bad value 'fr' for option '--lang'"},
      {{"--screenshot", "x.png"}, "--screenshot needs --scene NAME"},
      {{"--headless=1"}, "unknown option '--headless=1'"},
      {{"--difficulty", "--tries", "0"}, "bad value '0' for option '--tries'"},
      {{"--difficulty", "--jobs", "x"}, "bad value 'x' for option '--jobs'"},
      {{"--tries", "5"}, "--tries, --jobs and --shape go with --difficulty"},
      {{"--difficulty", "--autoplay"}, "--difficulty and --autoplay are two different runs"},
      {{"--difficulty", "--data-dir", "d"},
       "--difficulty plays every stage in a scratch save folder of its own: no --data-dir"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(Parse(c.args, &error)) << c.expected;
    EXPECT_EQ(error, c.expected);
  }
}

TEST(CommandLineTest, TheDifficultyRunTakesItsTriesAndJobs) {
  // Also shows that --headless, --levels and --report may go with --difficulty, unlike --autoplay
  // and --data-dir, which the cases above reject.
  auto cl = Parse({"--headless", "--difficulty", "--levels", "1-300", "--tries", "20", "--jobs=6",
                   "--report", "d.csv"});
  ASSERT_TRUE(cl);
  EXPECT_TRUE(cl->difficulty);
  EXPECT_EQ(cl->tries, 20);
  EXPECT_EQ(cl->jobs, 6);
  EXPECT_EQ(cl->levels, std::make_pair(1, 300));
}

TEST(CommandLineTest, SingleLevelIsARangeOfOne) {
  auto cl = Parse({"--levels", "12"});
  ASSERT_TRUE(cl);
  // A lone "12" fills both ends, giving the pair (12, 12), in the same form as "3-7" giving (3,
  // 7).
  EXPECT_EQ(cl->levels, std::make_pair(12, 12));
}

}  // namespace
