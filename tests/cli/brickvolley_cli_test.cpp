#include <gtest/gtest.h>

#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace {

struct Result {
  int exitCode;
  std::string output;
};

// Runs the game binary with `args` and collects its exit code and combined output.
Result RunGame(const std::string& args) {
  std::string cmd = std::string(BV_BINARY) + " " + args + " 2>&1";
  Result r{-1, {}};
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  std::array<char, 512> buf{};
  while (fgets(buf.data(), buf.size(), p)) r.output += buf.data();
  int status = pclose(p);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

TEST(BrickVolleyCli, HeadlessRunOfNFramesExitsZero) {
  auto r = RunGame("--headless --frames 30 --data-dir " + std::string(BV_TEST_TMP) + "/cli-data");
  EXPECT_EQ(r.exitCode, 0) << r.output;
}

TEST(BrickVolleyCli, UnknownFlagPrintsUsageAndExitsTwo) {
  auto r = RunGame("--no-such-flag");
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.output.find("unknown option '--no-such-flag'"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("usage:"), std::string::npos) << r.output;
}

TEST(BrickVolleyCli, HelpExitsZero) {
  auto r = RunGame("--help");
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_NE(r.output.find("--screenshot"), std::string::npos);
}

}  // namespace
