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

// Damaged records and stores, each in a save folder of its own, through a start that reaches
// the home screen: no crash; what cannot be read is kept as it was; the player is told, and
// standard error names the place.
TEST(PlayerRecord, DamageIsToldAndNothingIsLost) {
  const std::string good = R"({"version":1,"level":21,"coin":480})";
  enum class Setup { Record, Blob, File, ReadOnly, FullDisk };
  struct Case {
    const char* name;
    Setup setup;
    std::string bytes;  // the record (Record, Blob, ReadOnly) or the whole file (File)
    bool keptAside;     // the record is kept aside and a new one started
    int exitCode;       // 1: no save of the run could be written
    const char* told;   // in the standard error line
    const char* stage;  // the stage the record reads as, "" when not read
  };
  const Case cases[] = {
      {"not-utf8", Setup::Record, "{\"level\":21,\"coin\":\"\xff\xfe\"}", true, 0, "kept as", "1"},
      {"blob", Setup::Blob, std::string("{\"level\":21}\0\x01\xfe", 15), true, 0, "kept as", "1"},
      {"truncated", Setup::Record, R"({"version":1,"level":21,"co)", true, 0, "kept as", "1"},
      {"wrong-types", Setup::Record, R"({"version":1,"level":"21","coin":[480]})", true, 0,
       "kept as", "1"},
      {"too-large", Setup::Record, R"({"version":1,"level":21,"coin":4294967296})", true, 0,
       "kept as", "1"},
      {"negative", Setup::Record,
       R"({"version":1,"level":-4,"coin":-50,"timerList":[{"timerKey":"BOOSTER","delayTime":1e39}]})",
       false, 0, nullptr, "1"},
      {"not-sqlite", Setup::File, "these are not the bytes of a store\n", false, 1,
       "cannot be read", ""},
      {"zero-length", Setup::File, "", false, 0, "is empty", "1"},
      {"read-only", Setup::ReadOnly, good, false, 1, "cannot be saved", "21"},
      {"full-disk", Setup::FullDisk, "", false, 1, "cannot be saved", "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::path dir = Tmp(std::string("damage-") + c.name);
    std::error_code ignored;
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path db = dir / "brickvolley.db";
    if (c.setup == Setup::File) {
      WriteFile(db, c.bytes);
    } else if (c.setup != Setup::FullDisk) {
      SaveFile(dir).Put("GAME_DATAS", c.bytes, c.setup == Setup::Blob);
    }
    const std::string before = ReadFile(db);
    std::string run = std::string(BV_BINARY) + " --headless --dev-log --scene game --frames 200 " +
                      "--data-dir " + dir.string();
    if (c.setup == Setup::ReadOnly) {
      fs::permissions(db, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
      fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                               fs::perms::group_exec | fs::perms::others_read |
                               fs::perms::others_exec);
      // Permissions do not bind root: run as nobody then.
      if (geteuid() == 0) run = "setpriv --reuid=65534 --regid=65534 --clear-groups " + run;
    }
    if (c.setup == Setup::FullDisk) run = "sh -c 'trap \"\" XFSZ; ulimit -f 4; exec " + run + "'";
    auto r = RunCommand(run);

    EXPECT_EQ(r.exitCode, c.exitCode) << r.output;
    EXPECT_EQ(r.output.find("Sanitizer"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("runtime error"), std::string::npos) << r.output;
    if (c.told) {
      const std::string line = "brickvolley: ";
      auto at = r.output.find(line);
      ASSERT_NE(at, std::string::npos) << r.output;
      std::string told = r.output.substr(at, r.output.find('\n', at) - at);
      EXPECT_NE(told.find(dir.string()), std::string::npos) << told;
      EXPECT_NE(told.find(c.told), std::string::npos) << told;
    } else {
      EXPECT_EQ(r.output.find("brickvolley: "), std::string::npos) << r.output;
    }
    if (*c.stage) {
      EXPECT_NE(r.output.find(std::string("record: stage ") + c.stage + ","), std::string::npos)
          << r.output;
    }
    if (c.keptAside) {
      SaveFile save(dir);
      auto aside = save.Rows("GAME_DATAS.unreadable.%");
      ASSERT_EQ(aside.size(), 1u);
      EXPECT_EQ(aside[0].second, c.bytes) << "kept byte for byte";
      EXPECT_NE(r.output.find(aside[0].first), std::string::npos) << "told where: " << r.output;
    }
    if (c.setup == Setup::File && !c.bytes.empty()) {
      EXPECT_EQ(ReadFile(db), before) << "the file is never written";
    }
    if (c.setup == Setup::ReadOnly) {
      EXPECT_EQ(ReadFile(db), before);
      fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add);
    }
  }
}

}  // namespace
