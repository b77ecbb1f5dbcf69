/*
 * Feeds level text to the map reader and checks the brick records or the error that comes back.
 * Small builders write layers in the level format, while the fixture supplies brick rows and level
 * files from memory through two callbacks. Layer order matters: layer 1 creates the bricks, and
 * later layers give lives and colours to bricks that already exist. Further tests go through
 * BoardManager, which filters the reader's records, and through the engine's resource loader with
 * fixture, generated and shipped levels.
 */
#include "game/board/map_reader.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/res/resource_loader.h"
#include "game/board/board_manager.h"
#include "game/data/template_manager.h"
#include "game/data/template_records.h"
#include "game/data/template_table.h"
#include "game/generator/level_generator.h"
#include "support/engine_test.h"

namespace game {
namespace {

// The brick rows these tests need: counting bricks 1, 2, 10, 30 (not doubled) and 31
// (doubled), items 13 and 16.
TemplateTable<BrickTemplate> TestBricks() {
  TemplateTable<BrickTemplate> table;
  auto add = [&](int id, int type, const char* name) {
    BrickTemplate row;
    row.id = id;
    row.brickType = type;
    // An arbitrary value that can be recomputed from the id: brick 10 gets 1, which the copy test
    // expects as 10 % 3.
    row.normalType = id % 3;
    row.brickName = name;
    table.Add(row.Key(), row);
  };
  add(1, 0, "brick_square");
  add(2, 0, "brick_tri");
  add(10, 1, "brick_fixed");
  add(13, 2, "buff_across");
  add(16, 2, "buff_ball");
  add(30, 1, "brick_thirty");
  add(31, 0, "brick_tough");
  return table;
}

// One row of 11 cells: `cells` placed from the left, zeros after; `end` closes it.
std::string Row(std::vector<int> cells, const std::string& end = ",") {
  // The resize also cuts longer lists down to 11, so a row wider than the board has to be written
  // as raw text.
  cells.resize(11, 0);
  std::string out;
  for (std::size_t i = 0; i < cells.size(); ++i)
    out += std::to_string(cells[i]) + (i + 1 < cells.size() ? "," : "");
  // With the default end, {1, 2} becomes "1,2,0,0,0,0,0,0,0,0,0,": the last comma closes the line
  // but leaves the layer open for more rows.
  return out + end;
}

std::string Layer(int type, const std::vector<std::vector<int>>& rows) {
  std::string out = "[layer]\ntype=Tile Layer " + std::to_string(type) + "\ndata=\n";
  // The last row gets the full stop that ends the layer, so `rows` needs at least one entry for
  // the layer to be closed.
  for (std::size_t r = 0; r < rows.size(); ++r)
    out += Row(rows[r], r + 1 == rows.size() ? "." : ",") + "\n";
  return out;
}

class MapReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reader.SetBrickLookup([this](std::string_view key) { return bricks.Find(key); });
    // The callback looks in `files` at the time of the call, so tests can add levels after SetUp.
    // A name that is not there gives nullopt, the case of a missing level.
    reader.SetTextSource([this](std::string_view name) -> std::optional<std::string> {
      auto it = files.find(std::string(name));
      if (it == files.end()) return std::nullopt;
      return it->second;
    });
  }
  MapReadResult Read(const std::string& text) {
    return reader.ReadText("resources://Maps/mapdata5", text);
  }

  TemplateTable<BrickTemplate> bricks = TestBricks();
  std::map<std::string, std::string> files;
  MapReader reader;
};

struct Expected {
  int id, posX, posY, life;
};

void ExpectBricks(const MapReadResult& r, const std::vector<Expected>& want) {
  // A failed ASSERT leaves this helper but not the test that called it. The size check after it
  // keeps the loop from indexing past the end of r.blocks.
  ASSERT_TRUE(r.ok()) << r.error->Text();
  ASSERT_EQ(r.blocks.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE("brick " + std::to_string(i));
    EXPECT_EQ(r.blocks[i]->id, want[i].id);
    EXPECT_EQ(r.blocks[i]->posX, want[i].posX);
    EXPECT_EQ(r.blocks[i]->posY, want[i].posY);
    EXPECT_EQ(r.blocks[i]->life, want[i].life);
  }
}

struct ReadCase {
  const char* name;
  std::string text;
  std::vector<Expected> bricks;
};

TEST_F(MapReaderTest, ReadsTheFormatsRules) {
  // Expected values are id, posX, posY and life. With three rows, posY is the row count minus the
  // index read from the top: 3 - 0 = 3 for the first row and 3 - 2 = 1 for the last. Without a
  // life layer the plain index stays, starting at 0. A life of 5 becomes 10 for id 31 and stays 5
  // for id 30; "x" counts as 0, while 9 with spaces around it is still read as 9.
  const std::vector<ReadCase> cases = {
      {"trailing comma adds no cell",
       Layer(1, {{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2}}) +
           Layer(2, {{3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4}}),
       {{1, 0, 1, 3}, {2, 10, 1, 4}}},
      {"rows turn over: top row gets the row count, last row 1",
       Layer(1, {{1}, {0, 2}, {0, 0, 1}}) + Layer(2, {{6}, {0, 7}, {0, 0, 8}}),
       {{1, 0, 3, 6}, {2, 1, 2, 7}, {1, 2, 1, 8}}},
      {"ids above 30 double their life",
       Layer(1, {{31, 30}}) + Layer(2, {{5, 5}}),
       {{31, 0, 1, 10}, {30, 1, 1, 5}}},
      {"a life that does not parse is 0, zeros stay in the list",
       Layer(1, {{1, 1, 1}}) + "[layer]\ntype=Tile Layer 2\ndata=\nx,0, 9 ,0,0,0,0,0,0,0,0.\n",
       {{1, 0, 1, 0}, {1, 1, 1, 0}, {1, 2, 1, 9}}},
      {"an empty field is an empty cell in layer 1 and no cell in layer 2",
       "[layer]\ntype=Tile Layer 1\ndata=\n,1,0,0,0,0,0,0,0,0,0.\n" + Layer(2, {{0, 6}}),
       {{1, 1, 1, 6}}},
      {"other layer types and other sections are passed over",
       "[header]\nwidth=11\n[layer]\ntype=Tile Layer 9\ndata=\n5,5.\n" + Layer(1, {{1}}) +
           "[layer]\ntype=Objects\n" + Layer(2, {{4}}),
       {{1, 0, 1, 4}}},
      {"no life layer: life 0 and rows not turned",
       Layer(1, {{1}, {2}}),
       {{1, 0, 0, 0}, {2, 0, 1, 0}}},
      {"empty lines do not count and a lone CR ends a line",
       "\n\n[layer]\r\rtype=Tile Layer 1\r\ndata=\n\n" + Row({1}, ".") + "\n\n" + Layer(2, {{2}}),
       {{1, 0, 1, 2}}},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.name);
    // One reader serves all the cases, so state left over from an earlier text would show up as a
    // wrong result in a later one.
    ExpectBricks(Read(c.text), c.bricks);
  }
}

TEST_F(MapReaderTest, CrLfAndLfGiveTheSameBricks) {
  // Bricks 1 and 2 lie in the upper of two rows and end at posY 2; brick 31 lies in the lower one,
  // ends at 1 and has its life of 5 doubled to 10.
  std::string lf = Layer(1, {{1, 0, 2}, {0, 31}}) + Layer(2, {{3, 0, 4}, {0, 5}});
  std::string crlf;
  for (char c : lf) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  ExpectBricks(Read(lf), {{1, 0, 2, 3}, {2, 2, 2, 4}, {31, 1, 1, 10}});
  ExpectBricks(Read(crlf), {{1, 0, 2, 3}, {2, 2, 2, 4}, {31, 1, 1, 10}});
  EXPECT_EQ(reader.y, 2);
}

TEST_F(MapReaderTest, CopiesTheBrickTableRow) {
  MapReadResult r = Read(Layer(1, {{10, 13}}) + Layer(2, {{2, 0}}));
  ASSERT_TRUE(r.ok());
  const BlockData& fixed = *r.blocks[0];
  EXPECT_EQ(fixed.blockType, 1);
  EXPECT_EQ(fixed.normalType, 10 % 3);
  EXPECT_EQ(fixed.brickName, "brick_fixed");
  EXPECT_EQ(r.blocks[1]->blockType, 2);
  // These fields show the state of a fresh record: not yet created, not destroyed, and holding no
  // brick object.
  EXPECT_EQ(fixed.intervalLife, 0);
  EXPECT_FALSE(fixed.inCreated);
  EXPECT_FALSE(fixed.isDestory);
  EXPECT_TRUE(fixed.getBlock() == engine::Handle<Block>());
}

// Layer 3 finds its cells from the rows as layer 2 left them; with mapType 1 the turn-over
// moves to layer 3.
TEST_F(MapReaderTest, ColourLayerFollowsTheTurnedRows) {
  // The brick is in the second of two rows, index 1 as read, and turning gives 2 - 1 = 1. It
  // therefore stands in row 1 before and after the turn and takes colour 7, not 8, in both modes.
  std::string text =
      Layer(1, {{0}, {0, 0, 1}}) + Layer(2, {{0}, {0, 0, 4}}) + Layer(3, {{0, 0, 8}, {0, 0, 7}});
  MapReadResult turnedByLives = Read(text);
  ASSERT_TRUE(turnedByLives.ok());
  EXPECT_EQ(turnedByLives.blocks[0]->posY, 1);
  EXPECT_EQ(turnedByLives.blocks[0]->colorType, 7);

  reader.mapType = 1;
  MapReadResult turnedByColours = Read(text);
  ASSERT_TRUE(turnedByColours.ok());
  EXPECT_EQ(turnedByColours.blocks[0]->posY, 1);
  EXPECT_EQ(turnedByColours.blocks[0]->life, 4);
  EXPECT_EQ(turnedByColours.blocks[0]->colorType, 7);
}

struct FailCase {
  const char* name;
  std::string text;
  // Counted from 1 with blank lines included, although the reader passes over them. A bad cell is
  // reported at its own row, a fault of a whole layer at its "[layer]" line.
  int line;
  const char* says;
};

TEST_F(MapReaderTest, BadFilesFailNamingTheLevelAndLine) {
  const std::vector<FailCase> cases = {
      {"brick id without a table row", Layer(1, {{1}, {0, 0, 99}}) + Layer(2, {{1}, {0, 0, 1}}), 5,
       "99"},
      {"life layer before any brick", Layer(2, {{1}}) + Layer(1, {{1}}), 1, "before any brick"},
      {"empty layer 1", Layer(1, {{0}}) + Layer(2, {{0}}), 5, "before any brick"},
      {"colour layer before any brick", Layer(3, {{1}}), 1, "before any brick"},
      {"[layer] on the last line", Layer(1, {{1}}) + "\n[layer]\n", 6, "no line after"},
      {"rows run out before the full stop",
       "x\n[layer]\ntype=Tile Layer 1\ndata=\n" + Row({1}) + "\n", 2, "run out"},
      {"next section starts before the full stop",
       "[layer]\ntype=Tile Layer 1\ndata=\n" + Row({1}) + "\n" + Layer(2, {{1}}), 1, "run out"},
  };
  for (const FailCase& c : cases) {
    SCOPED_TRACE(c.name);
    MapReadResult r = Read(c.text);
    ASSERT_FALSE(r.ok());
    // A failed read hands out no partial list: in the first case brick 1 was good, but the bad id
    // after it leaves blocks empty.
    EXPECT_TRUE(r.blocks.empty());
    EXPECT_EQ(r.error->line, c.line);
    std::string text = r.error->Text();
    EXPECT_NE(text.find("resources://Maps/mapdata5: line " + std::to_string(c.line)),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(c.says), std::string::npos) << text;
  }
}

TEST_F(MapReaderTest, MissingLevelFailsWithItsName) {
  // `files` is empty here, so the text source finds nothing and the error has to name the level
  // asked for.
  MapReadResult r = reader.loadMap(7);
  ASSERT_FALSE(r.ok());
  EXPECT_NE(r.error->Text().find("resources://Maps/mapdata7"), std::string::npos);
}

TEST_F(MapReaderTest, SameLevelTwiceGivesNewEqualRecords) {
  files["resources://Maps/mapdata3"] = Layer(1, {{1, 2}}) + Layer(2, {{3, 4}});
  MapReadResult a = reader.loadMap(3), b = reader.loadMap(3);
  ASSERT_TRUE(a.ok() && b.ok());
  ASSERT_EQ(a.blocks.size(), 2u);
  ASSERT_EQ(b.blocks.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    // The pointers must differ: play changes records, and a shared one would carry those changes
    // into the next read of the level.
    EXPECT_NE(a.blocks[i].get(), b.blocks[i].get());
    EXPECT_EQ(a.blocks[i]->id, b.blocks[i]->id);
    EXPECT_EQ(a.blocks[i]->life, b.blocks[i]->life);
    EXPECT_EQ(a.blocks[i]->posY, b.blocks[i]->posY);
  }
}

TEST_F(MapReaderTest, ReadMapDropsLifelessBricksButKeepsItems) {
  BoardManager manager;
  manager.Init();
  // The copied callbacks still point at this fixture, so the manager sees the files added below.
  manager.reader = reader;
  // Counting bricks with life 0 and 2, items with life 0 and 1.
  files["resources://Maps/mapdata4"] = Layer(1, {{1, 13, 2, 16}}) + Layer(2, {{0, 0, 2, 1}});
  MapReadResult r = manager.ReadMap(4);
  ASSERT_TRUE(r.ok());
  // The manager keeps all four records, while the result drops brick 1, a counting brick with life
  // 0. Item 13 also has life 0 but stays because its type is 2.
  ASSERT_EQ(manager.bricks.size(), 4u);
  ASSERT_EQ(r.blocks.size(), 3u);
  EXPECT_EQ(r.blocks[0]->id, 13);
  EXPECT_EQ(r.blocks[1]->id, 2);
  EXPECT_EQ(r.blocks[2]->id, 16);
  // Both lists share the same record objects; the index moves from 2 to 1 because one brick before
  // it was dropped.
  EXPECT_EQ(r.blocks[1].get(), manager.bricks[2].get());

  // Without a life layer only the items would stay: nothing to break, so no stage to play.
  files["resources://Maps/mapdata6"] = Layer(1, {{1, 13}});
  r = manager.ReadMap(6);
  ASSERT_FALSE(r.ok());
  EXPECT_TRUE(r.blocks.empty());
  EXPECT_EQ(r.error->Text(), "resources://Maps/mapdata6: no brick to break");
  // A level rejected after reading still leaves its two records in the manager, whereas the
  // missing level at the end of this test empties the list.
  EXPECT_EQ(manager.bricks.size(), 2u);

  // A file with no brick layer at all, and a brick past the board's last column.
  files["resources://Maps/mapdata7"] = "not a level\n[other]\n";
  EXPECT_EQ(manager.ReadMap(7).error->message,
            "no brick layer (no \"[layer]\" with \"type=Tile Layer 1\")");
  files["resources://Maps/mapdata9"] =
      "[layer]\ntype=Tile Layer 1\ndata=\n1,0,0,0,0,0,0,0,0,0,0,1.\n" +
      Layer(2, {{5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 5}});
  MapReadResult wide = manager.ReadMap(9);
  ASSERT_FALSE(wide.ok());
  EXPECT_EQ(wide.error->Text(),
            "resources://Maps/mapdata9: line 4: column 23: brick beyond the board's 11 cells");

  EXPECT_FALSE(manager.ReadMap(8).ok());
  EXPECT_TRUE(manager.bricks.empty());
}

class MapReaderEngineTest : public testing_support::EngineTest {};

// Through the engine's resource loader: a file with sections of its own, and a stage past the
// shipped ones made by the level generator.
TEST_F(MapReaderEngineTest, ReadsFilesAndGeneratedLevelsThroughTheLoader) {
  auto& loader = engine::ResourceLoader::Of();
  loader.SetRoot(FixturesDir() / "maps");
  loader.AddTextProvider(levelgen::GeneratedLevelText);
  TemplateTable<BrickTemplate> table;
  // Ids 1 to 33 all get a row, because a brick id without one fails the whole read.
  for (int id = 1; id <= 33; ++id) {
    BrickTemplate row;
    row.id = id;
    row.brickType = (id >= 13 && id <= 17) || id == 28 || id == 30 ? 2 : 0;
    table.Add(row.Key(), row);
  }
  MapReader reader;
  reader.SetBrickLookup([&](std::string_view key) { return table.Find(key); });

  MapReadResult level1 = reader.loadMap(1);
  // These records come straight from loadMap, without the manager's filter, so item 13 is still
  // listed with life 0.
  ExpectBricks(level1, {{1, 0, 3, 4}, {2, 10, 3, 7}, {13, 4, 2, 0}, {31, 10, 1, 10}});

  MapReadResult past = reader.loadMap(levelgen::kShippedLevels + 1);
  ASSERT_TRUE(past.ok()) << past.error->Text();
  EXPECT_FALSE(past.blocks.empty());
  // Level 2 has no file under the fixture root, and the generator does not fill in for it.
  EXPECT_FALSE(reader.loadMap(2).ok());
}

// The game's own wiring: the shipped level 1 and the shipped brick table through the engine.
TEST_F(MapReaderEngineTest, ReadsShippedLevelWithTheShippedBrickTable) {
  // The tables are loaded before ReadMap because this test sets no brick lookup of its own.
  std::optional<TableProblem> problem = TemplateManager::Instance().LoadAllDatas();
  ASSERT_FALSE(problem.has_value()) << problem->ToString();
  BoardManager manager;
  manager.Init();
  MapReadResult r = manager.ReadMap(1);
  ASSERT_TRUE(r.ok()) << r.error->Text();
  ASSERT_FALSE(r.blocks.empty());
  for (const auto& b : r.blocks) {
    EXPECT_FALSE(b->brickName.empty());
    EXPECT_GT(b->life, 0);
    // Turned rows start at 1, so a 0 here would mean that the rows were left as first read.
    EXPECT_GE(b->posY, 1);
  }
}

}  // namespace
}  // namespace game
