#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sqlite3.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "cli_support.h"
#include "support/loopback_listener.h"

namespace {

using namespace cli_test;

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
  EXPECT_EQ(aside[0].second, damaged) << "kept as it was";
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
  // a glow a hundred times its size
  Replace(copy / "effects/efx_ui_bufflight.json", "\"size\": 0.75,", "\"size\": 75,");
  // an effect a lookup by name never finds: a layout has its name
  fs::copy_file(copy / "effects/efx_break.json", copy / "effects/panelpause.json");
  std::string level = ReadFile(copy / "Maps/mapdata7.txt");
  WriteFile(copy / "Maps/mapdata7.txt",
            level.substr(0, level.rfind('.')) + ",\n");  // no closing full stop

  auto r = RunGame("--check-assets --assets " + copy.string());
  EXPECT_EQ(r.exitCode, 1) << r.output;
  for (const char* needle :
       {"ChestTemplate.txt: row", "999", "GradeTemplate.txt: row", "mapdata7",
        "effects/efx_ui_bufflight.json: efx_ui_bufflight: its particles grow to 82.5 x 82.5",
        "effects/panelpause.json: has the name of the layout layouts/panelpause.json"}) {
    EXPECT_NE(r.output.find(needle), std::string::npos) << needle << " missing in:\n" << r.output;
  }
}

// Tables that read well but name a sprite or an effect the game does not have, and a layout
// naming a text that is not there.
TEST(BrickVolleyCli, CheckAssetsNamesTheSpritesAndEffectsATableLacks) {
  namespace fs = std::filesystem;
  fs::path copy = Tmp("misnamed-assets");
  fs::remove_all(copy);
  fs::copy(BV_SOURCE_ASSETS, copy, fs::copy_options::recursive);
  Replace(copy / "Template/BallTemplate.txt", "|img_ball_baseball|", "|img_ball_basebal|");
  Replace(copy / "Template/EfxTemplate.txt", "|efx_ball_bat|", "|efx_ball_bats|");
  Replace(copy / "Template/BrickTemplate.txt", "|brick_img_tri_1|", "|brick_img_tri_9|");
  Replace(copy / "layouts/panelpause.json", "\"pause_title\"", "\"pause_titel\"");
  Replace(copy / "art/grade.json", "@grade_good", "@grade_god");

  auto r = RunGame("--check-assets --assets " + copy.string());
  EXPECT_EQ(r.exitCode, 1) << r.output;
  for (const char* needle :
       {"BallTemplate.txt: id 202, column img: no sprite named 'img_ball_basebal'",
        "EfxTemplate.txt: id 202, column efx: no effect named 'efx_ball_bats'",
        "BrickTemplate.txt: id 2, column brickName: no sprite named 'brick_img_tri_9_1'",
        "layouts/panelpause.json: no text for key 'pause_titel'",
        "art/grade.json: sprite 'img_word_good': no text for key 'grade_god'"}) {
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

TEST(BrickVolleyCli, AContactSheetFolderThatCannotBeMadeIsToldAtOnce) {
  const std::string file = Tmp("sheet-blocker");
  { std::ofstream(file) << "a file, not a folder"; }
  auto r = RunGame("--contact-sheet " + file + "/sheets");
  EXPECT_EQ(r.exitCode, 1) << r.output;
  EXPECT_NE(r.output.find("cannot make the folder " + file + "/sheets"), std::string::npos)
      << r.output;
}

TEST(BrickVolleyCli, WindowWithoutADisplaySaysSoAndExitsOne) {
  // --frames keeps a run that did find a display short.
  auto r = RunCommand("env -u SDL_VIDEODRIVER -u DISPLAY -u WAYLAND_DISPLAY " +
                      std::string(BV_BINARY) + " --frames 5 --data-dir " + Tmp("cli-data"));
  EXPECT_EQ(r.exitCode, 1) << r.output;
  EXPECT_NE(r.output.find("no display"), std::string::npos) << r.output;
}

// The game quits (after 5, 50 or 300 frames) while its settings fetch waits on a loopback
// server that takes the connection and never answers.
TEST(BrickVolleyCli, QuittingWhileTheSettingsServerHangsIsClean) {
  testing_support::LoopbackListener silent;  // takes the connection, never answers
  const std::string url = silent.Url("/rc.json");
  for (const char* frames : {"5", "50", "300"}) {
    auto r = RunGame(std::string("--headless --scene game --dev-log --frames ") + frames +
                     " --remote-config " + url);
    EXPECT_EQ(r.exitCode, 0) << frames << " frames:\n" << r.output;
    EXPECT_EQ(r.output.find("Sanitizer"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("runtime error"), std::string::npos) << r.output;
  }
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

namespace {

// Damaged content through the binary, one fault at a time in one copy of the assets: the
// asset check reports it, and a play of stage 1 tells it on one line naming the file, never
// crashes nor hangs, and ends with status 1 (the stage reported "unreadable").
TEST(BrickVolleyCli, DamagedContentIsToldNamingTheFileAndNeverLeavesADeadScreen) {
  namespace fs = std::filesystem;
  const fs::path copy = Tmp("damaged-assets");
  fs::remove_all(copy);
  fs::copy(BV_SOURCE_ASSETS, copy, fs::copy_options::recursive);
  const std::string nested = std::string(50000, '[') + std::string(50000, ']');
  std::string garbage;
  for (int i = 0; i < 600; ++i) garbage += static_cast<char>((i * 7919 + 13) % 256);
  struct Case {
    const char* name;
    const char* file;  // under the copy; its text is put back after the case
    std::function<void(const fs::path&)> damage;
    const char* told;  // in both the check's report and the play's line
  } cases[] = {
      {"garbage level", "Maps/mapdata1.txt", [&](const fs::path& f) { WriteFile(f, garbage); },
       "mapdata1.txt"},
      {"level without [layer]", "Maps/mapdata1.txt",
       [](const fs::path& f) {
         WriteFile(f, "type=Tile Layer 1\ndata=\n1,1,1,1,1,1,1,1,1,1,1.\n");
       },
       "mapdata1.txt"},
      {"empty brick table", "Template/BrickTemplate.txt",
       [](const fs::path& f) {
         std::string t = ReadFile(f);
         std::size_t end = 0;
         for (int i = 0; i < 3; ++i) end = t.find("\r\n", end) + 2;
         WriteFile(f, t.substr(0, end));
       },
       "brick"},
      {"wrong type", "layouts/panelpreview.json",
       [](const fs::path& f) { Replace(f, "\"size\": 64,", "\"size\": \"big\","); },
       "panelpreview.json"},
      {"unknown component", "layouts/panelpreview.json",
       [](const fs::path& f) { Replace(f, "\"type\": \"Text\",", "\"type\": \"NoSuchWidget\","); },
       "panelpreview.json"},
      {"infinite anchor", "layouts/panelpreview.json",
       [](const fs::path& f) {
         Replace(f, "\"anchorMin\": [", "\"anchorMin\": [1e39, 0], \"_\": [");
       },
       "panelpreview.json"},
      {"deep nesting", "layouts/panelpreview.json",
       [&](const fs::path& f) { WriteFile(f, nested); }, "panelpreview.json"},
      {"deleted screen layout", "layouts/panelgame.json", [](const fs::path& f) { fs::remove(f); },
       "panelgame"},
      {"huge arc", "art/buttons.json",
       [](const fs::path& f) {
         Replace(f, "\"path\": \"A 50 50 24 200 330", "\"path\": \"A 0 50 40 -50 1e30");
       },
       "buttons.json"},
      {"huge star", "art/fx_textures.json",
       [](const fs::path& f) { Replace(f, "\"points\": ", "\"points\": 1e8, \"_\": "); },
       "fx_textures.json"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path file = copy / c.file;
    const std::string original = ReadFile(file);
    c.damage(file);
    auto check = RunGame("--check-assets --assets " + copy.string());
    EXPECT_EQ(check.exitCode, 1) << check.output;
    EXPECT_NE(check.output.find(c.told), std::string::npos) << check.output;
    const std::string data = Tmp("damaged-data");
    fs::remove_all(data);
    auto play = RunCommand("timeout 120 " + std::string(BV_BINARY) +
                           " --headless --autoplay --levels 1-1 --assets " + copy.string() +
                           " --data-dir " + data);
    EXPECT_EQ(play.exitCode, 1) << play.output;
    EXPECT_NE(play.output.find(c.told), std::string::npos) << play.output;
    WriteFile(file, original);
  }
}

}  // namespace

namespace {

// A long run shows its progress: each stage's line and the report as the stage ends; stopped
// by SIGTERM it leaves that report and no scratch folder.
TEST(BrickVolleyCli, AutoplayStoppedMidRunKeepsItsReportAndLeavesNoScratchFolder) {
  const std::string report = Tmp("stopped-report.json");
  std::filesystem::remove(report);
  const std::string script =
      "sh -c '" + std::string(BV_BINARY) + " --headless --autoplay --levels 1-50 --report " +
      report + " >/dev/null 2>&1 & p=$!; n=0; while [ ! -f " + report +
      " ] && [ $n -lt 600 ]; do sleep 0.1; n=$((n+1)); done; kill -TERM $p; wait $p; "
      "echo status=$?; ls -d /tmp/brickvolley-autoplay-1-$p 2>/dev/null || echo no-scratch'";
  auto r = RunCommand(script);
  EXPECT_NE(r.output.find("status=143"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("no-scratch"), std::string::npos) << r.output;
  const std::string text = ReadFile(report);
  EXPECT_NE(text.find("\"level\": 1"), std::string::npos) << text;
}

// The difficulty measure gives the same table for the same seed however many workers share
// the stages, and draws its plot beside the table.
TEST(BrickVolleyCli, TheDifficultyRunRepeatsItselfForASeed) {
  const std::string run = "--headless --difficulty --levels 1-2 --tries 1 --seed 5 --report ";
  const std::string one = Tmp("difficulty-one.csv"), two = Tmp("difficulty-two.csv");
  const auto a = RunGame(run + one + " --jobs 1");
  const auto b = RunGame(run + two + " --jobs 2");
  ASSERT_EQ(a.exitCode, 0) << a.output;
  ASSERT_EQ(b.exitCode, 0) << b.output;
  EXPECT_NE(a.output.find("2 stages, 1 tries a stage per setting, seed 5"), std::string::npos)
      << a.output;
  const std::string table = ReadFile(one);
  EXPECT_EQ(table, ReadFile(two));
  EXPECT_EQ(table.rfind("stage,stage_turns,new_tries,", 0), 0u) << table;
  EXPECT_NE(table.find("\n2,"), std::string::npos) << table;
  EXPECT_EQ(ReadFile(Tmp("difficulty-one.png")).substr(0, 4), "\x89PNG");
}

// Shaping writes each stage's level, generated at the life scale the measure settled on, where
// it was asked to, and the level names its scale.
TEST(BrickVolleyCli, ShapingWritesTheStagesItPutsOnTheCurve) {
  const std::string dir = Tmp("shaped");
  std::filesystem::remove_all(dir);
  const auto r = RunGame("--headless --difficulty --levels 3 --tries 1 --shape " + dir);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("stage 3: target 95%, life scale "), std::string::npos) << r.output;
  EXPECT_NE(ReadFile(dir + "/mapdata3.txt").find("stage=3\n"), std::string::npos);
}

// Places a run cannot write to are told at once, one line each, with status 1.
TEST(BrickVolleyCli, UnwritablePlacesAreToldBeforeTheRun) {
  const std::string file = Tmp("a-file");
  WriteFile(file, "x");
  struct Case {
    std::string args;
    std::string told;
  } cases[] = {
      {"--screenshot " + Tmp("no-such-folder/x.png") + " --scene home-en",
       "cannot write the screenshot " + Tmp("no-such-folder/x.png") + ": there is no folder"},
      {"--headless --frames 1 --data-dir " + file,
       "the save folder " + file + " cannot be used: a file stands there"},
      {"--headless --frames 1 --data-dir " + file + "/saves",
       "the save folder " + file + "/saves cannot be used: it cannot be made"},
      {"--headless --difficulty --levels 1 --tries 1 --report " + Tmp("no-such-folder/d.csv"),
       "cannot write " + Tmp("no-such-folder/d.csv")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    auto r = RunGame(c.args);
    EXPECT_EQ(r.exitCode, 1) << r.output;
    EXPECT_NE(r.output.find(c.told), std::string::npos) << r.output;
  }
}

}  // namespace
