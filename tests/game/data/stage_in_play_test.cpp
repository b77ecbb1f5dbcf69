// The saved stage in play: its format, and how the save state loads, writes and ends it.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "game/data/save_manager.h"
#include "game/data/stage_in_play.h"
#include "save_test_support.h"

namespace game_test {
namespace {

using game::SavedStage;
using game::StageInPlayFormat;

// The default stage 3 matches the level of the records stored below, so the stage is accepted on
// load; AStage(5) is used for a mismatch. The unreadable-entry test edits the written text by
// value, such as "score":480, "turn":3 and "ballBaseNum":52, so a value changed here must be
// changed there too.
SavedStage AStage(int stage = 3) {
  SavedStage s;
  s.stage = stage;
  s.turn = 3;
  s.score = 480;
  s.starCount = 2;
  s.ballBaseNum = 52;
  s.launchX = -1.25f;
  s.skillBalls = {1, 1};
  s.tryBallSkin = 205;
  s.tryEfxSkin = -1;
  s.random = "1 2 3";
  // The first brick carries the posX 4 and lifeLeft 5 that the edits below search for, which is
  // why the expected error names "bricks"[0].
  s.bricks = {{1, 0, 0, 12, 1, "#ffaa00", "brick_a", 4, 7, true, false, 5, true},
              {11, 1, 0, 6, 2, "", "gate", 7, 13, false, false, 6, false}};
  return s;
}

TEST(StageInPlayFormat, ReadsBackWhatItWrites) {
  const SavedStage s = AStage();
  const std::string text = StageInPlayFormat::Write(s);
  // Searching backwards from position 0 can match only at the very start, so this is a prefix
  // test: the version has to be the first member written.
  EXPECT_EQ(text.rfind(R"({"version":1,)", 0), 0u) << text;
  auto read = StageInPlayFormat::Read(text);
  ASSERT_TRUE(read.stage) << read.error;
  EXPECT_EQ(*read.stage, s);
}

// Only the exact state can start a turn again: anything else is damage, named.
TEST(StageInPlayFormat, AnEntryThatIsNotExactlyAStageIsUnreadable) {
  const std::string good = StageInPlayFormat::Write(AStage());
  // Changes the first occurrence only. A pattern that is not found fails the test by itself, so a
  // renamed field cannot leave a case running on an undamaged text without notice.
  auto with = [&](const std::string& from, const std::string& to) {
    std::string t = good;
    const auto at = t.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? t : t.replace(at, from.size(), to);
  };
  // Each error is a fragment of the message, enough to tell which rule refused the text. The last
  // case cuts from "bricks": to the end of the text, so it relies on the bricks being the last
  // member written.
  const struct {
    const char* name;
    std::string text;
    const char* error;
  } cases[] = {
      {"not JSON", good.substr(0, good.size() / 2), "not valid JSON"},
      {"an array", "[1,2]", "not a JSON object"},
      {"an older version", with(R"("version":1)", R"("version":0)"), "another version"},
      {"a newer version", with(R"("version":1)", R"("version":2)"), "another version"},
      {"no version", with(R"("version":1,)", ""), "another version"},
      {"a field missing", with(R"("score":480,)", ""), "\"score\" is missing"},
      {"a brick field missing", with(R"("lifeLeft":5,)", ""), "\"bricks\"[0]: \"lifeLeft\""},
      {"a wrong type", with(R"("turn":3)", R"("turn":"3")"), "\"turn\" must be an integer"},
      {"a column off the board", with(R"("posX":4)", R"("posX":11)"), "\"posX\" must be 0 to 10"},
      {"no balls", with(R"("ballBaseNum":52)", R"("ballBaseNum":0)"), "\"ballBaseNum\""},
      {"no bricks", with(good.substr(good.find(R"("bricks":)")), R"("bricks":[]})"),
       "\"bricks\" is empty"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto read = StageInPlayFormat::Read(c.text);
    EXPECT_FALSE(read.stage);
    EXPECT_NE(read.error.find(c.error), std::string::npos) << read.error;
  }
}

class StageInPlaySaveTest : public SaveTest {
 protected:
  // Stored as it stands, bypassing the store's JSON check (what a damaged disk leaves).
  void StoreStage(const std::string& text) {
    // The UPDATE below needs an existing row, and "0" is valid JSON that the store takes. Without
    // the row the UPDATE would change nothing and still finish with SQLITE_DONE.
    ASSERT_TRUE(Store().SaveRaw(StageInPlayFormat::kKey, "0"));
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(Store().PathOf(engine::KeyValueStore::kDefaultFile)->c_str(), &db),
              SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "UPDATE kv SET value = ? WHERE key = 'STAGE_IN_PLAY'", -1, &st, nullptr);
    // The length is passed explicitly and SQLITE_TRANSIENT makes SQLite take its own copy of the
    // bytes.
    sqlite3_bind_text(st, 1, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
    // The statement has to go before the connection: sqlite3_close refuses with SQLITE_BUSY while
    // one is still open.
    sqlite3_finalize(st);
    sqlite3_close(db);
  }
  // The values kept aside from the stage entry, and a way to clear them between cases.
  std::vector<std::string> KeptAside(bool clear = false) {
    std::vector<std::string> kept;
    sqlite3* db = nullptr;
    if (sqlite3_open(Store().PathOf(engine::KeyValueStore::kDefaultFile)->c_str(), &db) !=
        SQLITE_OK)
      return kept;
    sqlite3_stmt* st = nullptr;
    // The pattern takes any suffix after "unreadable.", so callers need not know the exact key.
    // When clearing, the DELETE yields no rows, the loop below never runs its body and the
    // returned list is empty.
    sqlite3_prepare_v2(db,
                       clear ? "DELETE FROM kv WHERE key LIKE 'STAGE_IN_PLAY.unreadable.%'"
                             : "SELECT value FROM kv WHERE key LIKE 'STAGE_IN_PLAY.unreadable.%'",
                       -1, &st, nullptr);
    // The column text belongs to SQLite and is valid only until the next step, so each value is
    // copied into the list at once.
    while (sqlite3_step(st) == SQLITE_ROW)
      kept.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    sqlite3_close(db);
    return kept;
  }
};

TEST_F(StageInPlaySaveTest, IsWrittenWithTheRecordAndGoesWithIt) {
  // Level 3 equals the stage of AStage(); with another level the stage would be put aside on the
  // load after the restart.
  StoreRecord({{"version", 1}, {"level", 3}});
  Load();
  EXPECT_FALSE(Status().StageInPlay());
  Status().SetStageInPlay(AStage());
  Status().gameData.coin = 77;
  ASSERT_TRUE(Status().SaveData());
  EXPECT_EQ(Stored()["coin"], 77);
  // LoadRaw gives an optional, and an empty one is unequal to any string, so a missing entry fails
  // here as well.
  EXPECT_EQ(Store().LoadRaw(StageInPlayFormat::kKey), StageInPlayFormat::Write(AStage()));

  RestartAndLoad();
  ASSERT_TRUE(Status().StageInPlay());
  EXPECT_EQ(*Status().StageInPlay(), AStage());
  // Ending changes the state in memory and reports whether there was a stage to end; the stored
  // entry is removed by SaveData.
  EXPECT_TRUE(Status().EndStageInPlay());
  EXPECT_TRUE(Store().KeyExists(StageInPlayFormat::kKey)) << "until the next save";
  ASSERT_TRUE(Status().SaveData());
  EXPECT_FALSE(Store().KeyExists(StageInPlayFormat::kKey));
  EXPECT_FALSE(Status().EndStageInPlay()) << "nothing left to end";
}

// Kept aside byte for byte under a key of its own, removed from play, told once; the record
// itself is untouched.
TEST_F(StageInPlaySaveTest, AnUnreadableStageIsKeptAsideAndTheRecordPlaysOn) {
  const struct {
    const char* name;
    std::string stage;
    const char* why;
  } cases[] = {
      {"damaged", R"({"version":1,"stage":3,"tu)", "not valid JSON"},
      {"another version", R"({"version":7,"stage":3})", "another version"},
      {"another stage", StageInPlayFormat::Write(AStage(5)), "it is stage 5, the record is on 3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case begins with a fresh engine, so the stage and trouble of the case before are not
    // still in memory when the new record is stored.
    RestartEngine();
    StoreRecord({{"version", 1}, {"level", 3}, {"coin", 480}});
    // The store outlives the restart, so entries kept by an earlier case would break the count of
    // one below.
    KeptAside(/*clear=*/true);
    Store().DeleteKey(StageInPlayFormat::kKey);
    // The damage must be in place before Load(), which is the step that reads the stage and moves
    // it aside.
    StoreStage(c.stage);
    Load();
    EXPECT_FALSE(Status().StageInPlay());
    EXPECT_FALSE(Store().KeyExists(StageInPlayFormat::kKey));
    const auto kept = KeptAside();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0], c.stage);
    EXPECT_EQ(game::SaveManager::GetLevel(), 3);
    EXPECT_EQ(game::SaveManager::GetCoins(), 480);
    auto told = Status().TakeTrouble();
    ASSERT_TRUE(told);
    EXPECT_EQ(told->kind, game::SaveTrouble::Kind::StageKeptAside);
    // The message must give the reason too: the third text is a perfectly readable stage, refused
    // only because 5 is not the record's level 3.
    EXPECT_NE(told->line.find(c.why), std::string::npos) << told->line;
    // Taking the trouble also clears it, so a second call finds nothing.
    EXPECT_FALSE(Status().TakeTrouble());
  }
}

}  // namespace
}  // namespace game_test
