/*
 * Checks what happens to a player's record between runs: a normal round trip, damaged text,
 * records of another version, import of an earlier save held under a separate key and file, and a
 * process killed while writing. Each test plants a state on disk, starts an engine, loads, and
 * looks at both the values in memory and what the store then holds. Two rules run through them:
 * unreadable data is never thrown away, and an earlier save is removed only once its merged record
 * is stored.
 */
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/engine.h"
#include "game/data/game_datas.h"
#include "game/data/save_flags.h"
#include "game/data/save_manager.h"
#include "game/data/timer_manager.h"
#include "save_test_support.h"

namespace game_test {
namespace {

using game::SaveManager;
using nlohmann::json;

// Adds helpers that reach the store's database file through a SQLite connection of their own,
// beside the engine's. Each helper closes its connection before returning normally, so no lock of
// theirs is left to block the game's next save.
class SaveRecordTest : public SaveTest {
 protected:
  // Writes `text` under `key` as it stands, bypassing the store's JSON check: what a
  // damaged file or a foreign writer could leave behind.
  void WriteRawBytes(const std::string& key, const std::string& text, bool asBlob = false) {
    // The helper returns void because gtest's ASSERT macros need that; a failed one ends the
    // helper, not the calling test.
    ASSERT_TRUE(Store().SaveRaw("probe", "0"));  // makes the file and its table
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(Store().PathOf(engine::KeyValueStore::kDefaultFile)->c_str(), &db),
              SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO kv(key, value) VALUES(?, ?)", -1, &st,
                                 nullptr),
              SQLITE_OK);
    sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    if (asBlob) {
      sqlite3_bind_blob(st, 2, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    } else {
      // The length is passed explicitly, so zero bytes inside the text do not cut it short.
      // SQLITE_TRANSIENT makes SQLite take its own copy.
      sqlite3_bind_text(st, 2, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
    sqlite3_finalize(st);
    sqlite3_close(db);
  }
  std::vector<std::string> AsideKeys() {
    std::vector<std::string> keys;
    sqlite3* db = nullptr;
    if (sqlite3_open(Store().PathOf(engine::KeyValueStore::kDefaultFile)->c_str(), &db) !=
        SQLITE_OK)
      return keys;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT key FROM kv WHERE key LIKE 'GAME_DATAS.unreadable.%'", -1, &st,
                       nullptr);
    // Each key is copied into a string at once, because SQLite's text pointer is valid only until
    // the next step or finalize.
    while (sqlite3_step(st) == SQLITE_ROW)
      keys.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return keys;
  }
  void WriteEarlierSave(const json& record) {
    ASSERT_TRUE(
        Store().SaveRaw(game::SaveFlags::kLegacyKey, record.dump(), game::SaveFlags::kLegacyFile));
  }
};

TEST_F(SaveRecordTest, ASaveWrittenByOneRunIsReadByTheNext) {
  Load();
  auto& timers = engine->Get<game::TimerManager>();
  timers.initTimer();
  SaveManager::UpLevel();
  SaveManager::AddCoin(-40);
  SaveManager::SetVibrate(false);
  SaveManager::SetBallSkin(207);
  SaveManager::SetBoxLevel(9);
  SaveManager::AddBoosterLevel();
  // SetSkillBall does not save on its own, so it has to come before SetLastLaunchDate, whose save
  // carries the ball to disk.
  SaveManager::SetSkillBall(3);
  auto when = game::ParseDateTime("2023-12-31 23:00:05").value();
  SaveManager::SetLastLaunchDate(when);
  RestartAndLoad();
  EXPECT_EQ(SaveManager::GetLevel(), 2);
  EXPECT_EQ(SaveManager::GetCoins(), 110);
  EXPECT_FALSE(SaveManager::GetVibrate());
  EXPECT_TRUE(SaveManager::HaveBallSkin(207));
  EXPECT_EQ(SaveManager::GetBoxLevel(), 9);
  EXPECT_EQ(SaveManager::GetBooseterLevel(), 1);
  EXPECT_EQ(SaveManager::GetSkillBalls(), std::vector<int>{3})
      << "written by the save that followed";
  EXPECT_EQ(SaveManager::GetLastLaunchDate(), when);
  ASSERT_EQ(SaveManager::GetTimer().size(), 1u);
  EXPECT_EQ(SaveManager::GetTimer()[0].timerKey, "BOOSTER");
}

// Each of these leaves a record this build cannot read as it stands.
TEST_F(SaveRecordTest, AnUnreadableRecordIsKeptAsideAndANewOneStarts) {
  struct Case {
    const char* what;
    std::string text;
    bool asBlob = false;
  };
  // Several texts hold level 40, so a partly accepted record would show up as a level other than
  // 1. The binary value needs its length of 16: twelve characters of JSON, three raw bytes and the
  // literal's closing zero. Without it the string would end at the first zero byte and be a
  // readable record. 4294967296 is 2 to the power 32, which a careless cast to a 32-bit int would
  // turn into 0 coins.
  const Case cases[] = {
      {"not JSON", "{\"level\": 40, \"coin\""},
      {"a byte that is not UTF-8", "{\"level\":40,\"name\":\"\xff\"}"},
      {"a binary value", std::string("{\"level\":40}\0\x01\xfe", 16), true},
      {"an empty value", ""},
      {"not an object", "[40, 999]"},
      {"a retyped field", R"({"version":1,"level":40,"coin":"lots"})"},
      {"a fraction for an integer", R"({"version":1,"coin":12.5})"},
      {"a bad version", R"({"version":"two","level":40})"},
      {"a bad date", R"({"version":1,"LastLaunchDate":"yesterday"})"},
      {"a bad timer", R"({"version":1,"timerList":[{"timerKey":"BOOSTER","delayTime":"soon"}]})"},
      {"a bad list", R"({"version":1,"ballList":[201,"x"]})"},
      {"an integer too large", R"({"version":1,"coin":4294967296})"},
  };
  for (const auto& [what, text, asBlob] : cases) {
    WriteRawBytes(game::GameConfig::GAME_DATA, text, asBlob);
    // Emptied so that the log lines checked below belong to this case.
    logLines.clear();
    Load();
    EXPECT_EQ(SaveManager::GetLevel(), 1) << what;
    EXPECT_EQ(SaveManager::GetCoins(), 150) << what;
    EXPECT_TRUE(LogContains("GAME_DATAS")) << what;
    EXPECT_EQ(Stored()["coin"], 150) << what << ": the new record is saved";
    auto aside = AsideKeys();
    ASSERT_EQ(aside.size(), 1u) << what;
    EXPECT_TRUE(LogContains(aside[0])) << what << ": the log names where it went";
    EXPECT_EQ(*Store().LoadRaw(aside[0]), text) << what << ": kept byte for byte";
    auto trouble = Status().TakeTrouble();
    ASSERT_TRUE(trouble) << what << ": the player is told";
    EXPECT_EQ(trouble->kind, game::SaveTrouble::Kind::KeptAside) << what;
    EXPECT_NE(trouble->where.find(aside[0]), std::string::npos) << what;
    // Taking the trouble also clears it, so the player is not told about the same record twice.
    EXPECT_FALSE(Status().TakeTrouble()) << what << ": once";
    // Removed so that the next case again finds exactly one key set aside. The new record can
    // stay, since WriteRawBytes replaces it.
    Store().DeleteKey(aside[0]);
    RestartEngine();
  }
}

// A key built only from the time in seconds would be the same for both records, and the second
// would overwrite the first.
TEST_F(SaveRecordTest, TwoUnreadableRecordsInOneSecondAreBothKept) {
  WriteRawBytes(game::GameConfig::GAME_DATA, "first");
  Load();
  WriteRawBytes(game::GameConfig::GAME_DATA, "second");
  RestartAndLoad();
  EXPECT_EQ(AsideKeys().size(), 2u);
}

// A missing version is no damage: present fields are kept, absent ones are filled in, nothing is
// set aside, and the next save, here from AddStar, writes the current version.
TEST_F(SaveRecordTest, ARecordWithoutAVersionMigratesWithDefaults) {
  StoreRecord({{"level", 30}, {"coin", 999}, {"ballList", {201, 202}}, {"Music", false}});
  Load();
  EXPECT_EQ(SaveManager::GetLevel(), 30);
  EXPECT_EQ(SaveManager::GetCoins(), 999);
  EXPECT_FALSE(SaveManager::GetMusic());
  EXPECT_TRUE(SaveManager::GetSound()) << "absent keys take the new player's value";
  EXPECT_EQ(SaveManager::GetLuckyDailyUpgrade(), 1);
  EXPECT_EQ(SaveManager::GetProp(game::Prop::QUAKE), 2);
  SaveManager::AddStar(1);
  json r = Stored();
  EXPECT_EQ(r["version"], game::GameDatasFormat::kVersion);
  EXPECT_EQ(r["level"], 30);
  EXPECT_TRUE(AsideKeys().empty());
}

// Lets a player go back to a newer build without loss: the save made by UpLevel writes version 7
// and seasonPass back as they were read and changes only the fields it knows.
TEST_F(SaveRecordTest, ANewerRecordKeepsItsVersionAndUnknownKeys) {
  StoreRecord({{"version", 7}, {"level", 12}, {"seasonPass", {{"tier", 3}}}});
  Load();
  EXPECT_EQ(SaveManager::GetLevel(), 12);
  SaveManager::UpLevel();
  json r = Stored();
  EXPECT_EQ(r["version"], 7);
  EXPECT_EQ(r["seasonPass"], (json{{"tier", 3}}));
  EXPECT_EQ(r["level"], 13);
}

TEST_F(SaveRecordTest, TheEarlierSaveIsImportedOnce) {
  // maxLevel counts finished levels, so 12 becomes level 13. PowerUps is read by position as
  // ADDBALL, REMOVE, QUAKE. The skin lists are added after the new player's own 201, which is how
  // 201 ends up in ballList twice.
  WriteEarlierSave({{"stars", 31},
                    {"rubies", 300},
                    {"maxLevel", 12},
                    {"PowerUps", {5, 6, 7}},
                    {"useBallid", 203},
                    {"SkinDatas", {203, 201}},
                    {"EfxDatas", {202}},
                    {"boxStage", 10},
                    {"token", "ignored"},
                    {"bestScore", 12345}});
  Load();
  EXPECT_EQ(SaveManager::GetLevel(), 13);
  EXPECT_EQ(SaveManager::GetCoins(), 300);
  EXPECT_EQ(SaveManager::GetStar(), 31);
  EXPECT_EQ(SaveManager::GetBoxLevel(), 10);
  EXPECT_EQ(SaveManager::GetProp(game::Prop::ADDBALL), 5);
  EXPECT_EQ(SaveManager::GetProp(game::Prop::REMOVE), 6);
  EXPECT_EQ(SaveManager::GetProp(game::Prop::QUAKE), 7);
  EXPECT_EQ(SaveManager::GetBallSkin(), 203);
  EXPECT_EQ(Status().gameData.ballList, (std::vector<int>{201, 203, 201}))
      << "appended, duplicates too";
  EXPECT_EQ(Status().gameData.efxlList, (std::vector<int>{201, 202}));
  EXPECT_FALSE(Store().KeyExists(game::SaveFlags::kLegacyKey, game::SaveFlags::kLegacyFile));
  EXPECT_EQ(Stored()["coin"], 300) << "the merged record is on disk before the earlier one goes";

  // Spending first makes a repeated import visible: it would put the balance back to 300 instead
  // of leaving 200.
  SaveManager::AddCoin(-100);
  RestartAndLoad();
  EXPECT_EQ(SaveManager::GetCoins(), 200) << "no second import";
  EXPECT_EQ(SaveManager::GetLevel(), 13);
}

TEST_F(SaveRecordTest, TheImportMergesIntoTheCurrentRecord) {
  Load();
  SaveManager::SetSound(false);
  SaveManager::SetLuckyDailyUpgrade(3);
  // PowerUps has one entry, so only ADDBALL changes, from 2 to 9; the other props keep their
  // counts, and settings the earlier save lacks stay as the player set them.
  WriteEarlierSave({{"maxLevel", 4}, {"PowerUps", {9}}});
  RestartAndLoad();
  EXPECT_EQ(SaveManager::GetLevel(), 5);
  EXPECT_EQ(SaveManager::GetCoins(), 150) << "absent fields leave the current value";
  EXPECT_EQ(SaveManager::GetProp(game::Prop::ADDBALL), 9);
  EXPECT_EQ(SaveManager::GetProp(game::Prop::REMOVE), 2);
  EXPECT_FALSE(SaveManager::GetSound());
  EXPECT_EQ(SaveManager::GetLuckyDailyUpgrade(), 3);
}

// While another connection holds the store's write lock, the game reads but cannot write: the
// earlier save must outlive an import whose merged record was not saved.
TEST_F(SaveRecordTest, TheEarlierSaveStaysWhenTheMergedRecordIsNotSaved) {
  Load();
  WriteEarlierSave({{"maxLevel", 12}, {"rubies", 300}});
  RestartEngine();
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(Store().PathOf(engine::KeyValueStore::kDefaultFile)->c_str(), &db),
            SQLITE_OK);
  // BEGIN IMMEDIATE takes the write lock right away, where a plain BEGIN would wait for the first
  // write. Nothing is changed under it, so the ROLLBACK only lets go of the lock.
  ASSERT_EQ(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  Load();
  EXPECT_EQ(SaveManager::GetLevel(), 13) << "imported for this run";
  EXPECT_TRUE(Store().KeyExists(game::SaveFlags::kLegacyKey, game::SaveFlags::kLegacyFile));
  sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(db);

  RestartAndLoad();
  EXPECT_EQ(SaveManager::GetLevel(), 13) << "imported on the next start";
  EXPECT_EQ(SaveManager::GetCoins(), 300);
  EXPECT_FALSE(Store().KeyExists(game::SaveFlags::kLegacyKey, game::SaveFlags::kLegacyFile));
}

// One bad field stops the whole import: rubies could be read, yet the coins stay at 150. Half an
// import would be worse, since the earlier save stays and would be merged again later.
TEST_F(SaveRecordTest, AnUnreadableEarlierSaveIsLeftInPlace) {
  WriteEarlierSave({{"maxLevel", "twelve"}, {"rubies", 300}});
  Load();
  EXPECT_EQ(SaveManager::GetLevel(), 1);
  EXPECT_EQ(SaveManager::GetCoins(), 150);
  EXPECT_TRUE(LogContains("SaveData.es3"));
  EXPECT_TRUE(LogContains("maxLevel"));
  EXPECT_TRUE(Store().KeyExists(game::SaveFlags::kLegacyKey, game::SaveFlags::kLegacyFile));
}

// A child saves in a loop and is killed at a random moment; every kill must leave a record
// that reads, and no committed save may be lost.
TEST_F(SaveRecordTest, AKilledProcessLeavesAReadableRecord) {
  int lastCoins = 0;
  for (int round = 0; round < 6; ++round) {
    engine.reset();  // the parent holds no connection across the fork
    pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child never leaves this block, so it cannot run on into the parent's checks; only the
    // kill ends it.
    if (child == 0) {
      engine::Engine run(MakeOptions());
      run.Get<game::StatusManager>().InitData();
      run.Get<game::TimerManager>().initTimer();
      for (;;) {
        SaveManager::AddCoin(1);
        SaveManager::SetSkillBall(1);
        // Clearing empties the skill balls every seventh coin, so the record keeps changing in
        // size but its list stays short, and the kill can also land in a different kind of save.
        if (SaveManager::GetCoins() % 7 == 0) SaveManager::ClearBooseterLevel();
      }
    }
    // Waits of 60, 85, 110 ms and so on up to 185 move the kill to another point of the save loop
    // in each round.
    std::this_thread::sleep_for(std::chrono::milliseconds(60 + 25 * round));
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child must still have been saving";
    engine = std::make_unique<engine::Engine>(MakeOptions());
    logLines.clear();
    Load();
    EXPECT_TRUE(AsideKeys().empty()) << "round " << round;
    EXPECT_FALSE(LogContains("cannot be read")) << "round " << round;
    // Equal is allowed because a child may be killed before its first save is committed. A lost
    // record would start again at 150 and fall below the count of an earlier round.
    EXPECT_GE(SaveManager::GetCoins(), lastCoins) << "round " << round;
    lastCoins = SaveManager::GetCoins();
  }
  EXPECT_GT(lastCoins, 150) << "the children got to save";
}

}  // namespace
}  // namespace game_test
