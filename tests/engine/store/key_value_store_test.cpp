/*
 * Exercises a persistent store of JSON values under string keys, held in one or more files in the
 * data folder. Typed calls convert values to and from JSON, while the raw calls work on the JSON
 * text itself. A load keeps three outcomes apart: no such key, a value, and an error that leaves
 * the stored data as it was. Restarting the engine makes a test read back from disk, and the last
 * test goes further by killing a writing process midway.
 */
#include "engine/store/key_value_store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/engine_test.h"

namespace {

using engine::KeyValueStore;
using testing_support::EngineTest;

// A sample value with a number, a text and a list, so a round trip covers several JSON kinds at
// once.
struct Record {
  int level = 0;
  std::string name;
  std::vector<int> skins;
  bool operator==(const Record&) const = default;
};
// Generates the JSON conversions for Record and must stay in the same namespace, where the
// library's lookup finds them. Reading throws when a field is missing or has the wrong type.
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Record, level, name, skins)

std::string ReadBytes(const std::filesystem::path& path) {
  // Binary mode keeps line endings untouched, so the result can be compared byte for byte.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

class KeyValueStoreTest : public EngineTest {
 protected:
  KeyValueStore& store() { return engine->Get<KeyValueStore>(); }
};

TEST_F(KeyValueStoreTest, RecordSurvivesARestart) {
  Record saved{12, "player", {201, 205}};
  ASSERT_TRUE(store().Save("GAME_DATAS", saved));
  // Forces the value to come from the file instead of anything the first store still held.
  RestartEngine();
  auto loaded = store().Load<Record>("GAME_DATAS");
  EXPECT_TRUE(loaded.exists);
  ASSERT_TRUE(loaded.value);
  EXPECT_EQ(*loaded.value, saved);
  EXPECT_TRUE(loaded.error.empty());
}

TEST_F(KeyValueStoreTest, SaveReplacesTheValue) {
  store().Save("GDPR", false);
  store().Save("GDPR", true);
  // Compares the optional itself, so a missing value fails just as a stored false would.
  EXPECT_EQ(store().Load<bool>("GDPR").value, true);
}

// Several keys change together or not at all: a failing change leaves every key as it was.
TEST_F(KeyValueStoreTest, CommitChangesEveryKeyOrNone) {
  ASSERT_TRUE(store().SaveRaw("record", "1"));
  ASSERT_TRUE(store().SaveRaw("stage", "\"turn 3\""));
  // An empty optional deletes its key, so one commit can mix changes, removals and new keys.
  ASSERT_TRUE(store().Commit({{"record", "2"}, {"stage", std::nullopt}, {"other", "[]"}}));
  EXPECT_EQ(store().LoadRaw("record"), "2");
  EXPECT_FALSE(store().KeyExists("stage"));
  EXPECT_EQ(store().LoadRaw("other"), "[]");

  // The invalid text comes last, after an overwrite and a removal that are valid on their own;
  // neither may take effect.
  EXPECT_FALSE(store().Commit({{"record", "3"}, {"other", std::nullopt}, {"stage", "not json"}}));
  RestartEngine();
  EXPECT_EQ(store().LoadRaw("record"), "2");
  EXPECT_EQ(store().LoadRaw("other"), "[]");
  EXPECT_FALSE(store().KeyExists("stage"));
}

TEST_F(KeyValueStoreTest, KeyAndFileExistence) {
  EXPECT_FALSE(store().FileExists("SaveData.es3"));
  EXPECT_FALSE(store().KeyExists("bricks.es3", "SaveData.es3"));
  // Asking about a missing file must not create it.
  EXPECT_FALSE(store().FileExists("SaveData.es3"));
  auto missing = store().Load<int>("bricks.es3", "SaveData.es3");
  // A missing file or key is an ordinary answer: exists is false and the error stays empty.
  EXPECT_FALSE(missing.exists);
  EXPECT_TRUE(missing.error.empty());

  ASSERT_TRUE(store().Save("bricks.es3", 7, "SaveData.es3"));
  EXPECT_TRUE(store().FileExists("SaveData.es3"));
  EXPECT_TRUE(store().KeyExists("bricks.es3", "SaveData.es3"));
  EXPECT_TRUE(std::filesystem::exists(dataDir / "SaveData.es3"));
  // Files are separate stores.
  EXPECT_FALSE(store().KeyExists("bricks.es3"));
  // Without a name the default file is asked for, and nothing in this test has written to it.
  EXPECT_FALSE(store().FileExists());
}

TEST_F(KeyValueStoreTest, DeleteKey) {
  store().Save("SKIPBOOSTER", true);
  store().Save("SKIN_CIRCLE", 3);
  // The result says whether a key was actually removed, so a repeated delete gives false, as does
  // a file that does not exist.
  EXPECT_TRUE(store().DeleteKey("SKIPBOOSTER"));
  EXPECT_FALSE(store().DeleteKey("SKIPBOOSTER"));
  EXPECT_FALSE(store().Load<bool>("SKIPBOOSTER").exists);
  EXPECT_TRUE(store().KeyExists("SKIN_CIRCLE"));
  EXPECT_FALSE(store().DeleteKey("anything", "never_written.db"));
}

TEST_F(KeyValueStoreTest, UnreadableValueIsAnErrorAndLeftInPlace) {
  // SaveRaw checks only that the text is JSON, not that it fits a type, so a level given as text
  // gets in and fails later, on the typed load.
  ASSERT_TRUE(store().SaveRaw("GAME_DATAS", R"({"level":"twelve"})"));
  auto loaded = store().Load<Record>("GAME_DATAS");
  EXPECT_TRUE(loaded.exists);
  EXPECT_FALSE(loaded.value);
  EXPECT_NE(loaded.error.find("brickvolley.db"), std::string::npos) << loaded.error;
  EXPECT_NE(loaded.error.find("GAME_DATAS"), std::string::npos) << loaded.error;
  EXPECT_TRUE(LogContains("GAME_DATAS"));
  EXPECT_EQ(store().LoadRaw("GAME_DATAS"), R"({"level":"twelve"})");
}

TEST_F(KeyValueStoreTest, RawTextMustBeJson) {
  EXPECT_FALSE(store().SaveRaw("k", "{not json"));
  EXPECT_FALSE(store().KeyExists("k"));
  EXPECT_TRUE(store().SaveRaw("k", "[1, 2]"));
  EXPECT_EQ(store().Load<std::vector<int>>("k").value, (std::vector<int>{1, 2}));
}

TEST_F(KeyValueStoreTest, NamesThatLeaveTheDataDirAreRefused) {
  for (std::string name : {"../escape.db", "/tmp/escape.db", "sub/dir.db", "", ".", ".."}) {
    SCOPED_TRACE(name);
    // Cleared for each name, so the log check at the end of the loop body cannot be met by an
    // earlier name's message.
    logLines.clear();
    EXPECT_FALSE(store().Save("k", 1, name));
    EXPECT_FALSE(store().Load<int>("k", name).value);
    EXPECT_FALSE(store().FileExists(name));
    EXPECT_FALSE(logLines.empty());
  }
  EXPECT_FALSE(std::filesystem::exists(dataDir.parent_path() / "escape.db"));
}

TEST_F(KeyValueStoreTest, AFileThatIsNoStoreIsReportedAndNeverWritten) {
  const std::string garbage = "this was never a database, but it is the player's file\n";
  { std::ofstream(dataDir / "SaveData.es3", std::ios::binary) << garbage; }
  auto loaded = store().Load<int>("bricks.es3", "SaveData.es3");
  // Unlike a missing file, this one gives an error text along with exists being false.
  EXPECT_FALSE(loaded.exists);
  EXPECT_NE(loaded.error.find("SaveData.es3"), std::string::npos) << loaded.error;
  EXPECT_FALSE(store().Save("bricks.es3", 1, "SaveData.es3"));
  EXPECT_FALSE(store().DeleteKey("bricks.es3", "SaveData.es3"));
  // Runs before the byte comparison so that a checkpoint, too, is shown to leave the foreign file
  // alone.
  store().Checkpoint();
  EXPECT_EQ(ReadBytes(dataDir / "SaveData.es3"), garbage);
}

TEST_F(KeyValueStoreTest, CheckpointFoldsTheLogIn) {
  for (int i = 0; i < 50; ++i) store().Save("counter", i);
  auto wal = dataDir / "brickvolley.db-wal";
  ASSERT_TRUE(std::filesystem::exists(wal));
  EXPECT_GT(std::filesystem::file_size(wal), 0u);  // no automatic checkpoint mid-play
  EXPECT_TRUE(store().KeyExists("counter"));       // a read just before must not hold the log
  store().Checkpoint();
  // The log is emptied but stays in place; file_size would throw if the file were gone.
  EXPECT_EQ(std::filesystem::file_size(wal), 0u);
  EXPECT_EQ(store().Load<int>("counter").value, 49);
}

TEST(KeyValueStoreNoDataDir, FailsSoftly) {
  engine::Engine e;  // no data dir
  // The failures here are expected, so logging is switched off. The switch is global and has to be
  // turned back on for the tests that follow.
  engine::Log::SetEnabled(false);
  auto& store = e.Get<KeyValueStore>();
  EXPECT_FALSE(store.Save("k", 1));
  EXPECT_FALSE(store.Load<int>("k").exists);
  EXPECT_FALSE(store.FileExists());
  engine::Log::SetEnabled(true);
}

// A child saves an increasing counter in a loop and reports each commit through a pipe; it is
// killed at a random moment. The parent then finds the last reported value (or the one after
// it, committed but not yet reported) in the file.
TEST_F(KeyValueStoreTest, KilledWriterLeavesTheLastCommittedValue) {
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE(round);
    engine.reset();  // no connection may cross the fork
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      engine::EngineOptions options;
      options.dataDir = dataDir;
      engine::Engine childEngine(options);
      auto& childStore = childEngine.Get<KeyValueStore>();
      // Each round counts from a higher base, 0 and then 1000000 and so on, so a value left by an
      // earlier round cannot pass for one of this round.
      for (int i = round * 1000000;; ++i) {
        // _exit ends the forked copy without running the test program's exit handlers. The two
        // codes tell a failed save from a failed report.
        if (!childStore.Save("counter", Record{i, std::string(200, 'x'), {i, i}})) _exit(3);
        if (write(fds[1], &i, sizeof i) != sizeof i) _exit(4);
      }
    }
    // The parent must drop its copy of the write end, or the draining read below would never see
    // the end of the pipe.
    close(fds[1]);
    int last = -1, value = 0;
    int commits = 0;
    // The kill comes after 100, 250, 400 and 550 reported commits in the four rounds.
    while (commits < 100 + round * 150 && read(fds[0], &value, sizeof value) == sizeof value) {
      last = value;
      ++commits;
    }
    kill(child, SIGKILL);
    int status = 0;
    // Waiting first ensures the child can write no more; the reports still buffered in the pipe
    // are then drained to find the true last one.
    waitpid(child, &status, 0);
    while (read(fds[0], &value, sizeof value) == sizeof value) last = value;
    close(fds[0]);
    // Being ended by a signal proves the child was still saving, and had not left through one of
    // its own error exits.
    ASSERT_TRUE(WIFSIGNALED(status)) << "child ended on its own, status " << status;
    ASSERT_GE(last, 0);

    RestartEngine();  // a fresh connection, as after a crash
    auto loaded = store().Load<Record>("counter");
    ASSERT_TRUE(loaded.value) << loaded.error;
    EXPECT_GE(loaded.value->level, last);
    EXPECT_LE(loaded.value->level, last + 1);
    // Both list entries are written equal to the level, so a record mixed from two saves would
    // show here.
    EXPECT_EQ(loaded.value->skins, (std::vector<int>{loaded.value->level, loaded.value->level}));
  }
}

}  // namespace
