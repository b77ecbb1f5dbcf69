// The player's record as the player's own folder holds it: which runs may touch it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "cli_support.h"

namespace {

using namespace cli_test;
namespace fs = std::filesystem;

// Every file of a folder, by name, with its bytes.
std::map<std::string, std::string> Snapshot(const fs::path& dir) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(dir)) {
    if (entry.is_regular_file()) files[fs::relative(entry.path(), dir).string()] = ReadFile(entry);
  }
  return files;
}

// A player on stage 21 with a streak and diamonds to spend, in XDG_DATA_HOME=`home`.
fs::path PlayerOnStage21(const std::string& name) {
  fs::path home = Tmp(name);
  fs::remove_all(home);
  SaveFile(home / "brickvolley")
      .Put("GAME_DATAS",
           R"({"version":1,"level":21,"star":55,"coin":480,"boosterLevel":2,"boxlevel":20,)"
           R"("LaunchTime":9,"ballList":[201,203],"efxlList":[201]})");
  return home;
}

// The scene names --help lists: the first word of each line below "Scenes".
std::vector<std::string> ListedScenes() {
  std::istringstream help(RunGame("--help").output);
  std::vector<std::string> scenes;
  bool listing = false;
  for (std::string line; std::getline(help, line);) {
    if (listing && line.starts_with("  ")) scenes.push_back(line.substr(2, line.find(' ', 2) - 2));
    listing = listing || line.starts_with("Scenes");
  }
  return scenes;
}

// Each scene runs on a copy of the record of its own, so a fault names its scene.
TEST(PlayerRecord, NoSceneTouchesThePlayersRecord) {
  fs::path record = PlayerOnStage21("record-scenes");
  const auto before = Snapshot(record);
  const std::vector<std::string> scenes = ListedScenes();
  ASSERT_GT(scenes.size(), 30u);

  // A few at a time: each run is a process of its own.
  std::vector<Result> results(scenes.size());
  std::atomic<std::size_t> next{0};
  std::vector<std::thread> workers;
  for (int w = 0; w < 3; ++w) {
    workers.emplace_back([&] {
      for (std::size_t i; (i = next++) < scenes.size();) {
        fs::path home = record.string() + "-" + scenes[i];
        fs::remove_all(home);
        fs::copy(record, home, fs::copy_options::recursive);
        results[i] = RunCommand("XDG_DATA_HOME=" + home.string() + " " + BV_BINARY +
                                " --headless --frames 5 --scene " + scenes[i]);
      }
    });
  }
  for (auto& w : workers) w.join();
  for (std::size_t i = 0; i < scenes.size(); ++i) {
    EXPECT_EQ(results[i].exitCode, 0) << scenes[i] << ":\n" << results[i].output;
    EXPECT_EQ(Snapshot(record.string() + "-" + scenes[i]), before)
        << "--scene " << scenes[i] << " changed the record";
  }
}

TEST(PlayerRecord, TheBotLeavesThePlayersRecordAlone) {
  fs::path home = PlayerOnStage21("record-bot");
  const auto before = Snapshot(home);
  auto r = RunCommand("XDG_DATA_HOME=" + home.string() + " " + BV_BINARY +
                      " --headless --autoplay --levels 1-2");
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(Snapshot(home), before);
}

// Whether some process holds the game's lock on `dir`.
bool IsLocked(const fs::path& dir) {
  int fd = ::open((dir / "brickvolley.lock").c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bool locked = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
  ::close(fd);
  return locked;
}

// A plain start on `dir` playing for about ten seconds, as a child of its own.
pid_t StartGame(const fs::path& dir) {
  pid_t pid = fork();
  if (pid == 0) {
    execl(BV_BINARY, BV_BINARY, "--frames", "600", "--data-dir", dir.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

TEST(PlayerRecord, OneRunningGameAFolder) {
  fs::path dir = Tmp("record-two-starts");
  fs::remove_all(dir);
  pid_t first = StartGame(dir);
  ASSERT_GT(first, 0);
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!IsLocked(dir) && std::chrono::steady_clock::now() < until) usleep(20'000);
  ASSERT_TRUE(IsLocked(dir)) << "the first start never locked " << dir;

  auto second = RunGame("--frames 5 --data-dir " + dir.string());
  EXPECT_EQ(second.exitCode, 1) << second.output;
  EXPECT_EQ(second.output, "brickvolley: the save folder " + dir.string() +
                               " is in use by another running game\n");
  EXPECT_EQ(waitpid(first, nullptr, WNOHANG), 0) << "the first game plays on";

  ASSERT_EQ(kill(first, SIGKILL), 0);
  ASSERT_EQ(waitpid(first, nullptr, 0), first);
  auto after = RunGame("--frames 5 --data-dir " + dir.string());
  EXPECT_EQ(after.exitCode, 0) << "a killed game leaves no lock behind:\n" << after.output;
}

}  // namespace
