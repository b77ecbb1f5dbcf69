// A stage in play survives a killed game: the real binary, stopped at the start of a turn,
// killed with SIGKILL and started again on the same save folder.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

#include "cli_support.h"

namespace {

using namespace cli_test;
namespace fs = std::filesystem;

constexpr const char* kStage = "34";  // a stage the bot plays in more than four turns
constexpr const char* kKey = "STAGE_IN_PLAY";

// The bot plays stage kStage from the home screen on `dir`, its output going to `log`; with
// `stopAtTurn` the game stops itself once that turn's start is saved.
pid_t StartBot(const fs::path& dir, const fs::path& log, int stopAtTurn) {
  const std::string stop = std::to_string(stopAtTurn);
  const std::string levels = std::string(kStage) + "-" + kStage;
  pid_t pid = fork();
  if (pid == 0) {
    freopen(log.c_str(), "w", stdout);
    dup2(fileno(stdout), fileno(stderr));
    execl(BV_BINARY, BV_BINARY, "--headless", "--autoplay", "--levels", levels.c_str(),
          "--data-dir", dir.c_str(), "--dev-log", "--stop-at-turn", stop.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

// Waits until the game has stopped itself, then kills it. False when it ended instead.
bool KillWhenStopped(pid_t pid) {
  int status = 0;
  if (waitpid(pid, &status, WUNTRACED) != pid || !WIFSTOPPED(status)) return false;
  kill(pid, SIGKILL);
  waitpid(pid, &status, 0);
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

std::optional<std::string> SavedStage(const fs::path& dir) {
  auto rows = SaveFile(dir).Rows(kKey);
  if (rows.empty()) return std::nullopt;
  return rows[0].second;
}

TEST(StageResume, AKilledGameComesBackAtTheStartOfTheSameTurn) {
  fs::path dir = Tmp("stage-resume-kill");
  fs::remove_all(dir);
  fs::create_directories(dir);

  // Played to the start of its fourth turn, then killed.
  ASSERT_TRUE(KillWhenStopped(StartBot(dir, dir / "first.log", 4))) << ReadFile(dir / "first.log");
  const std::optional<std::string> saved = SavedStage(dir);
  ASSERT_TRUE(saved) << ReadFile(dir / "first.log");
  EXPECT_NE(saved->find(R"("stage":34,"turn":3,)"), std::string::npos) << *saved;

  // Started again: home reads Continue, and the turn it puts back is the saved one, whole (the
  // game saves what it put back before the turn is played).
  ASSERT_TRUE(KillWhenStopped(StartBot(dir, dir / "second.log", 4)))
      << ReadFile(dir / "second.log");
  const std::string second = ReadFile(dir / "second.log");
  EXPECT_NE(second.find("stage 34 resumed at the start of turn 4"), std::string::npos) << second;
  EXPECT_EQ(second.find("kept at the start of turn 1,"), std::string::npos)
      << "the stage did not start anew:\n"
      << second;
  EXPECT_EQ(SavedStage(dir), saved) << "the board, balls, launch point, score, turn, generator";

  // Played on to its end: the bot wins it and the won stage is no longer saved.
  auto rest = RunGame("--headless --autoplay --levels 34-34 --data-dir " + dir.string());
  EXPECT_EQ(rest.exitCode, 0) << rest.output;
  EXPECT_NE(rest.output.find("level 34: win"), std::string::npos) << rest.output;
  EXPECT_FALSE(SavedStage(dir));
}

// A damaged saved stage through a real start: kept aside byte for byte, the player told on
// standard error naming the file and the kept key, and the stage starts anew.
TEST(StageResume, ADamagedStageIsKeptAsideAndTheStageStartsAnew) {
  fs::path dir = Tmp("stage-resume-damaged");
  fs::remove_all(dir);
  const std::string damaged = R"({"version":1,"stage":34,"turn":)";
  {
    SaveFile save(dir);
    save.Put("GAME_DATAS", R"({"version":1,"level":34})");
    save.Put(kKey, damaged);
  }
  auto r = RunGame("--headless --autoplay --levels 34-34 --dev-log --data-dir " + dir.string());
  EXPECT_EQ(r.exitCode, 0) << r.output;
  auto aside = SaveFile(dir).Rows(std::string(kKey) + ".unreadable.%");
  ASSERT_EQ(aside.size(), 1u) << r.output;
  EXPECT_EQ(aside[0].second, damaged);
  const auto told = r.output.find("brickvolley: the stage in play");
  ASSERT_NE(told, std::string::npos) << r.output;
  EXPECT_NE(r.output.find(aside[0].first, told), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("kept at the start of turn 1,"), std::string::npos) << "starts anew";
  EXPECT_NE(r.output.find("level 34: win"), std::string::npos) << r.output;
}

}  // namespace
