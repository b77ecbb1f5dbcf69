#include <gtest/gtest.h>

#include <sqlite3.h>

#include <sys/wait.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Result {
  int exitCode;
  std::string output;
};

// Runs the shell command `cmd` and collects its exit code and combined output.
Result RunCommand(const std::string& cmd) {
  Result r{-1, {}};
  FILE* p = popen((cmd + " 2>&1").c_str(), "r");
  if (!p) return r;
  std::array<char, 512> buf{};
  while (fgets(buf.data(), buf.size(), p)) r.output += buf.data();
  int status = pclose(p);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

// Runs the game binary with `args`.
Result RunGame(const std::string& args) {
  return RunCommand(std::string(BV_BINARY) + " " + args);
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

std::string Tmp(const std::string& name) {
  return std::string(BV_TEST_TMP) + "/" + name;
}

std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

void WriteFile(const std::filesystem::path& p, const std::string& text) {
  std::ofstream(p, std::ios::binary) << text;
}

void Replace(const std::filesystem::path& p, const std::string& from, const std::string& to) {
  std::string text = ReadFile(p);
  auto at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from << " not in " << p;
  WriteFile(p, text.replace(at, from.size(), to));
}

// The player's record as the game's store holds it, read and written straight through SQLite:
// what another program (or a damaged disk) sees of the save.
class SaveFile {
 public:
  explicit SaveFile(const std::filesystem::path& dataDir) {
    std::filesystem::create_directories(dataDir);
    sqlite3_open((dataDir / "brickvolley.db").c_str(), &db_);
    sqlite3_exec(db_, "CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, value TEXT)", nullptr,
                 nullptr, nullptr);
  }
  ~SaveFile() { sqlite3_close(db_); }
  SaveFile(const SaveFile&) = delete;
  SaveFile& operator=(const SaveFile&) = delete;

  void Put(const std::string& key, const std::string& value) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO kv(key, value) VALUES(?, ?)", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, value.c_str(), -1, SQLITE_TRANSIENT);
    EXPECT_EQ(sqlite3_step(st), SQLITE_DONE);
    sqlite3_finalize(st);
  }
  // Key and value of every row whose key is LIKE `pattern`.
  std::vector<std::pair<std::string, std::string>> Rows(const std::string& pattern) {
    std::vector<std::pair<std::string, std::string>> rows;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db_, "SELECT key, value FROM kv WHERE key LIKE ?", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, pattern.c_str(), -1, SQLITE_TRANSIENT);
    while (sqlite3_step(st) == SQLITE_ROW) {
      rows.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)),
                        reinterpret_cast<const char*>(sqlite3_column_text(st, 1)));
    }
    sqlite3_finalize(st);
    return rows;
  }

 private:
  sqlite3* db_ = nullptr;
};

// A record cut short on disk: the game keeps it aside untouched, starts a new player, plays,
// and the next start reads what this one saved.
TEST(BrickVolleyCli, ACorruptSaveIsKeptAsideAndTheGameStartsAnew) {
  namespace fs = std::filesystem;
  fs::path dir = Tmp("corrupt-save");
  fs::remove_all(dir);
  const std::string damaged = R"({"version":1,"level":40,"coin")";
  SaveFile(dir).Put("GAME_DATAS", damaged);

  auto r = RunGame("--headless --autoplay --levels 1-1 --data-dir " + dir.string());
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("level 1: win"), std::string::npos) << r.output;

  SaveFile save(dir);
  auto aside = save.Rows("GAME_DATAS.unreadable.%");
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_NE(aside[0].second.find(R"(\"level\":40)"), std::string::npos)
      << "kept as it was: " << aside[0].second;
  auto record = save.Rows("GAME_DATAS");
  ASSERT_EQ(record.size(), 1u);
  EXPECT_NE(record[0].second.find(R"("level":2)"), std::string::npos)
      << "the new player won stage 1: " << record[0].second;
}

TEST(BrickVolleyCli, CheckAssetsPassesOnTheShippedContent) {
  auto r = RunGame("--check-assets");
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("all well"), std::string::npos) << r.output;
}

// A copy of the content with one fault of each kind: each is reported with its file and place.
TEST(BrickVolleyCli, CheckAssetsNamesEveryFaultOfABrokenCopy) {
  namespace fs = std::filesystem;
  fs::path copy = Tmp("broken-assets");
  fs::remove_all(copy);
  fs::copy(BV_SOURCE_ASSETS, copy, fs::copy_options::recursive);
  Replace(copy / "Template/ChestTemplate.txt", "1|5|1|", "1|5|999|");    // no item 999
  Replace(copy / "Template/GradeTemplate.txt", "\r\n7|", "\r\nseven|");  // id not a number
  std::string level = ReadFile(copy / "Maps/mapdata7.txt");
  WriteFile(copy / "Maps/mapdata7.txt",
            level.substr(0, level.rfind('.')) + ",\n");  // no closing full stop

  auto r = RunGame("--check-assets --assets " + copy.string());
  EXPECT_EQ(r.exitCode, 1) << r.output;
  for (const char* needle :
       {"ChestTemplate.txt: row", "999", "GradeTemplate.txt: row", "mapdata7"}) {
    EXPECT_NE(r.output.find(needle), std::string::npos) << needle << " missing in:\n" << r.output;
  }
}

// Tables that read well but name a sprite or an effect the game does not have.
TEST(BrickVolleyCli, CheckAssetsNamesTheSpritesAndEffectsATableLacks) {
  namespace fs = std::filesystem;
  fs::path copy = Tmp("misnamed-assets");
  fs::remove_all(copy);
  fs::copy(BV_SOURCE_ASSETS, copy, fs::copy_options::recursive);
  Replace(copy / "Template/BallTemplate.txt", "|img_ball_baseball|", "|img_ball_basebal|");
  Replace(copy / "Template/EfxTemplate.txt", "|efx_ball_bat|", "|efx_ball_bats|");
  Replace(copy / "Template/BrickTemplate.txt", "|brick_img_tri_1|", "|brick_img_tri_9|");

  auto r = RunGame("--check-assets --assets " + copy.string());
  EXPECT_EQ(r.exitCode, 1) << r.output;
  for (const char* needle :
       {"BallTemplate.txt: id 202, column img: no sprite named 'img_ball_basebal'",
        "EfxTemplate.txt: id 202, column efx: no effect named 'efx_ball_bats'",
        "BrickTemplate.txt: id 2, column brickName: no sprite named 'brick_img_tri_9_1'"}) {
    EXPECT_NE(r.output.find(needle), std::string::npos) << needle << " missing in:\n" << r.output;
  }
}

TEST(BrickVolleyCli, ScreenshotOfAScenePngAndUnknownSceneExitsOne) {
  std::string png = Tmp("gallery.png");
  std::filesystem::remove(png);
  auto r =
      RunGame("--screenshot " + png + " --scene gallery --frames 2 --data-dir " + Tmp("cli-data"));
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(ReadFile(png).substr(1, 3), "PNG");

  auto bad = RunGame("--screenshot " + png + " --scene no-such-scene");
  EXPECT_EQ(bad.exitCode, 1);
  EXPECT_NE(bad.output.find("unknown scene 'no-such-scene'"), std::string::npos) << bad.output;
  EXPECT_NE(bad.output.find("gallery"), std::string::npos) << bad.output;
}

TEST(BrickVolleyCli, WindowWithoutADisplaySaysSoAndExitsOne) {
  // --frames keeps a run that did find a display short.
  auto r = RunCommand("env -u SDL_VIDEODRIVER -u DISPLAY -u WAYLAND_DISPLAY " +
                      std::string(BV_BINARY) + " --frames 5 --data-dir " + Tmp("cli-data"));
  EXPECT_EQ(r.exitCode, 1) << r.output;
  EXPECT_NE(r.output.find("no display"), std::string::npos) << r.output;
}

// Analytics over a whole run: the bot plays stages 1-3 of a product build, and the analytics log
// says what was sent. With the player's consent the catalogue's events for what happened (each
// play's end, each stage reached) reach the services; without it, nothing does and nothing
// waits to be sent.
TEST(BrickVolleyCli, AnAutoplayRunReportsWhatHappenedOnlyWithConsent) {
  namespace fs = std::filesystem;
  for (bool consent : {true, false}) {
    SCOPED_TRACE(consent ? "consent" : "no consent");
    fs::path dir = Tmp(consent ? "analytics-consent" : "analytics-no-consent");
    fs::remove_all(dir);
    SaveFile(dir).Put("GDPR", consent ? "true" : "false");
    const fs::path log = dir / "analytics.jsonl", report = dir / "report.json";
    auto r = RunGame("--headless --autoplay --levels 1-3 --product --data-dir " + dir.string() +
                     " --analytics-log " + log.string() + " --report " + report.string());
    ASSERT_EQ(r.exitCode, 0) << r.output;

    std::vector<nlohmann::json> lines;
    std::istringstream in(ReadFile(log));
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    ASSERT_FALSE(lines.empty());
    if (!consent) {
      for (const auto& line : lines) EXPECT_EQ(line["dropped"], "no consent") << line;
      sqlite3* db = nullptr;
      ASSERT_EQ(sqlite3_open((dir / "analytics_queue.db").c_str(), &db), SQLITE_OK);
      sqlite3_stmt* st = nullptr;
      sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM events", -1, &st, nullptr);
      EXPECT_EQ(sqlite3_step(st), SQLITE_ROW);
      EXPECT_EQ(sqlite3_column_int(st, 0), 0);
      sqlite3_finalize(st);
      sqlite3_close(db);
      continue;
    }
    // What the run should have sent, from its own report.
    std::vector<std::string> expected = {"remote_config_ready"};
    const nlohmann::json played = nlohmann::json::parse(ReadFile(report));
    for (const auto& stage : played["levels"]) {
      const int level = stage["level"];
      for (int lost = 1; lost < stage["attempts"].get<int>(); ++lost) {
        expected.push_back("level_clear " + std::to_string(level) + " false");
      }
      expected.push_back("level_clear " + std::to_string(level) + " true");
      expected.push_back("Level_clear_" + std::to_string(level + 1));
    }
    std::vector<std::string> sent;
    for (const auto& line : lines) {
      EXPECT_EQ(line["services"]["app"], "delivered") << line;
      EXPECT_EQ(line["services"]["social"], "delivered") << line;
      const std::string name = line["event"];
      if (name == "level_clear") {
        sent.push_back(name + " " + line["params"]["level"].dump() + " " +
                       line["params"]["result"].dump());
      } else if (name == "remote_config_ready" || name.starts_with("Level_clear_")) {
        sent.push_back(name);
      }
    }
    EXPECT_EQ(sent, expected);
  }
}

}  // namespace
