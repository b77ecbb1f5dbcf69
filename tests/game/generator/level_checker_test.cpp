/*
 * Feeds level texts, some built cell by cell and some generated, to CheckLevelText and CheckLevels
 * and compares the problems they return. Level turns a short list of cells into a two-layer text,
 * Table supplies the brick table, and Texts makes the problems printable. Expected lines and
 * columns count from 1 and follow from the exact text Level writes, so a change to its format
 * shifts them. The folder test works in a temporary directory, and the last test reads the real
 * assets.
 */
#include "game/generator/level_checker.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "game/generator/level_generator.h"
#include "support/engine_test.h"

namespace game::levelgen {
namespace {

// A level of `rows` rows: `cells` maps (row, column) to id and life; the rest is empty.
struct Cell {
  int row, x, id, life;
};

std::string Level(int rows, const std::vector<Cell>& cells, bool closeLife = true) {
  std::vector<int> ids(static_cast<std::size_t>(rows * 11), 0), lives = ids;
  for (const Cell& c : cells) {
    // Cells are stored row by row, so row 2, column 5 is index 2 * 11 + 5 = 27. The id and its
    // life share that index; cells not listed stay 0 in both layers.
    ids[static_cast<std::size_t>(c.row * 11 + c.x)] = c.id;
    lives[static_cast<std::size_t>(c.row * 11 + c.x)] = c.life;
  }
  auto layer = [rows](int type, const std::vector<int>& v, bool close) {
    std::string out = "[layer]\ntype=Tile Layer " + std::to_string(type) + "\ndata=\n";
    for (int r = 0; r < rows; ++r) {
      for (int x = 0; x < 11; ++x) {
        out += std::to_string(v[static_cast<std::size_t>(r * 11 + x)]);
        // Only the last cell of a layer takes the closing full stop. Without close it gets a comma
        // like the rest, and the layer has no end.
        out += (r == rows - 1 && x == 10 && close) ? "." : ",";
      }
      out += "\n";
    }
    return out;
  };
  return layer(1, ids, true) + layer(2, lives, closeLife);
}

std::vector<std::string> Texts(const std::vector<LevelProblem>& problems) {
  std::vector<std::string> out;
  for (const LevelProblem& p : problems) out.push_back(p.Text());
  return out;
}

struct BadCase {
  const char* name;
  std::string text;
  int line;    // -1: any
  int column;  // -1: any
  const char* says;
};

// Brick table for these cases: the default without 27, and with 40 (still outside 1-33).
BrickTable Table() {
  BrickTable all = BrickTable::Default(), t;
  for (int id = 1; id <= 33; ++id) {
    if (id != 27) t.Set(id, *all.BrickType(id));
  }
  // With a row for 40, only its range can be at fault, which keeps that case apart from the one
  // for a missing row.
  t.Set(40, 0);
  return t;
}

// Columns count characters: after one-digit cells, cell x starts at column 2 * x + 1, so x = 3
// gives 7. In the walled-in case the two-digit 19 at x = 4 moves x = 5 from column 11 to 12.
TEST(LevelChecker, FindsEachFaultWithItsPlace) {
  // Row 0 of a 10-row level is its line 4; a counting brick there starts on board row 9.
  const std::vector<BadCase> cases = {
      {"id without a table row", Level(10, {{0, 3, 27, 1}}), 4, 7, "no row in the brick table"},
      {"id outside 1-33", Level(10, {{0, 0, 40, 1}}), 4, 1, "outside 1-33"},
      {"layer not closed", Level(10, {{0, 0, 1, 1}}, false), 14, 0, "run out"},
      {"no life layer", "[layer]\ntype=Tile Layer 1\ndata=\n1,0,0,0,0,0,0,0,0,0,0.\n", 0, 0,
       "no life layer"},
      {"short row",
       "[layer]\ntype=Tile Layer 1\ndata=\n1,0,0.\n[layer]\ntype=Tile Layer 2\ndata=\n1,0,0.\n", 4,
       6, "3 cells"},
      {"life that is not a number",
       Level(10, {{0, 0, 1, 1}}).replace(Level(10, {{0, 0, 1, 1}}).rfind("0."), 1, "x"), -1, 21,
       "not a number"},
      {"counting brick too low", Level(10, {{8, 5, 1, 1}}), 12, 11, "board row 1"},
      {"walled in",
       Level(10, {{1, 5, 1, 1},
                  {0, 4, 19, 1},
                  {0, 5, 19, 1},
                  {0, 6, 19, 1},
                  {1, 4, 19, 1},
                  {1, 6, 19, 1},
                  {2, 4, 19, 1},
                  {2, 5, 19, 1},
                  {2, 6, 19, 1}}),
       5, 12, "walled in"},
      {"too tall early", Level(30, {{0, 0, 1, 1}}), 0, 0, "too tall"},
      {"lives beyond the balls", Level(10, {{5, 0, 1, 900}, {5, 1, 1, 900}}), 0, 0,
       "lives too high"},
      {"giant past the edge", Level(10, {{2, 0, 18, 5}, {2, 5, 1, 1}}), 6, 1, "reaches past"},
      {"no counting brick", Level(10, {{0, 0, 16, 1}}), 0, 0, "no counting brick"},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<LevelProblem> problems = CheckLevelText("Maps/mapdata1.txt", c.text, Table(), 1);
    ASSERT_FALSE(problems.empty());
    bool found = false;
    for (const LevelProblem& p : problems) {
      // One text may raise several problems, so a single match on file, message and place is
      // enough.
      found =
          found || (p.file == "Maps/mapdata1.txt" && p.message.find(c.says) != std::string::npos &&
                    (c.line < 0 || p.line == c.line) && (c.column < 0 || p.column == c.column));
    }
    EXPECT_TRUE(found) << ::testing::PrintToString(Texts(problems));
  }
}

TEST(LevelChecker, AcceptsAFairLevelAndJudgesByTheTable) {
  EXPECT_TRUE(CheckLevelText("f", Level(10, {{0, 5, 1, 3}, {4, 2, 16, 1}}), Table(), 1).empty());
  // A giant that counts for winning can never be broken.
  BrickTable giantCounts = Table();
  giantCounts.Set(18, 1);
  std::string giant = Level(10, {{0, 5, 1, 3}, {3, 5, 18, 9}});
  EXPECT_TRUE(CheckLevelText("f", giant, Table(), 1).empty());
  std::vector<std::string> problems = Texts(CheckLevelText("f", giant, giantCounts, 1));
  EXPECT_EQ(problems.at(0), "f:7:11: brick 18 counts for winning but never breaks");
}

// Binary mode keeps the line ends as given, and the temporary stream closes at the end of its
// statement, so the file is complete when Write returns.
void Write(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

TEST(LevelChecker, ChecksTheFolder) {
  testing_support::TempDir dir;
  std::string table =
      "id|brickName|normalType|brickType|noteDes\r\nint|string|int|int|string\r\n-|-|-|-|-\r\n";
  for (int id = 1; id <= 33; ++id)
    table += std::to_string(id) + "|b|0|" + (id == 16 ? "2" : "0") + "|\r\n";
  Write(dir.path() / "Template/BrickTemplate.txt", table);
  for (int stage : {1, 2, 4})
    Write(dir.path() / ("Maps/mapdata" + std::to_string(stage) + ".txt"), GenerateLevelText(stage));
  Write(dir.path() / "Maps/mapdata05.txt", GenerateLevelText(5));
  Write(dir.path() / "Maps/readme.md", "not a level");

  std::vector<std::string> texts = Texts(CheckLevels(dir.path(), 4));
  ASSERT_EQ(texts.size(), 2u) << ::testing::PrintToString(texts);
  EXPECT_EQ(texts[0],
            "Maps/mapdata05.txt:0:0: the game never asks for this name (write mapdata5.txt)");
  EXPECT_EQ(texts[1], "Maps/mapdata3.txt:0:0: missing: levels must run from 1 without a gap");

  std::filesystem::remove(dir.path() / "Template/BrickTemplate.txt");
  std::vector<LevelProblem> noTable = CheckLevels(dir.path(), 2);
  ASSERT_FALSE(noTable.empty());
  EXPECT_EQ(noTable[0].file, "Template/BrickTemplate.txt");
}

// The shipped levels, against the shipped brick table.
TEST(LevelChecker, ShippedLevelsPass) {
  const char* assets = std::getenv("BV_ASSETS");
  std::filesystem::path root = assets ? assets : "assets";
  // Each problem is a failure of its own that does not end the test, so one run lists them all.
  for (const LevelProblem& p : CheckLevels(root)) ADD_FAILURE() << p.Text();
}

}  // namespace
}  // namespace game::levelgen
