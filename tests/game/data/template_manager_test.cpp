/*
 * Follows table text on its way to game data. TableReader turns one text into typed rows or a
 * single problem with its place, TemplateManager loads the whole set from a given source or from
 * the packaged assets, and AwardData finds items in the loaded set. The reader tests work on plain
 * strings. The manager tests run on an engine, and those on packaged tables point the resource
 * loader at the assets before loading.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/res/resource_loader.h"
#include "game/data/award_data.h"
#include "game/data/table_reader.h"
#include "game/data/template_manager.h"
#include "support/engine_test.h"

namespace game {
namespace {

// Three header rows, so the first row of each case body is row 3 of the table.
constexpr const char* kHeader = "id|icon|brickNum\r\nint|string|int\r\nremarks\r\n";

struct RowCase {
  const char* name;
  std::string body;                           // after the three header rows
  std::vector<std::pair<int, int>> expected;  // (id, brickNum) in table order
};

// The reader drops the last character of the text, whatever it is. After a final CR LF that is the
// LF, and the CR left behind counts as white space around the number, so 45 survives. Without a
// line break the digit itself goes and 45 becomes 4.
TEST(TableReaderTest, RowRules) {
  const std::vector<RowCase> cases = {
      {"final CR LF keeps the last row whole", "1|a|3\r\n2|b|45\r\n", {{1, 3}, {2, 45}}},
      {"no final line break loses the last character", "1|a|3\r\n2|b|45", {{1, 3}, {2, 4}}},
      {"comment and empty rows are skipped",
       "// note\r\n1|a|3\r\n\r\n## old\r\n|9|9\r\n\r\r\n2|b|5\r\n",
       {{1, 3}, {2, 5}}},
      {"white space around numbers", " 12|a| 7 \r\n+3|b|-2\r\n", {{12, 7}, {3, -2}}},
      {"rows in file order, not id order",
       "10|a|1\r\n2|b|2\r\n7|c|3\r\n",
       {{10, 1}, {2, 2}, {7, 3}}},
      {"LF alone does not end a row", "1|a\nb|3\r\n2|b|4\r\n", {{1, 3}, {2, 4}}},
  };
  for (const RowCase& c : cases) {
    // A new table for each case, so rows and used ids do not carry over.
    TemplateTable<GradeTemplate> table;
    TableProblem problem;
    ASSERT_TRUE(TableReader::Read("Template/GradeTemplate", kHeader + c.body, table, &problem))
        << c.name << ": " << problem.ToString();
    std::vector<std::pair<int, int>> got;
    for (const GradeTemplate& g : table) got.emplace_back(g.id, g.brickNum);
    EXPECT_EQ(got, c.expected) << c.name;
  }
}

// The header rows have two, four and three cells that fit no column type, yet the read succeeds:
// they are skipped by position, not by content.
TEST(TableReaderTest, HeaderRowsAreNeverRead) {
  TemplateTable<GradeTemplate> table;
  TableProblem problem;
  ASSERT_TRUE(TableReader::Read("g", "x|y\r\n1|a|b|c\r\n||\r\n4|d|8\r\n", table, &problem));
  ASSERT_EQ(table.size(), 1u);
  EXPECT_EQ(table[0].id, 4);
}

// Only the last row is affected. The CR LF after k1 is a full row separator, but the final one
// loses its LF to the dropped last character, and a text column keeps the CR as content.
TEST(TableReaderTest, TextColumnEndingTheLastRowKeepsItsCarriageReturn) {
  TemplateTable<LanguageTemplate> table;
  TableProblem problem;
  ASSERT_TRUE(TableReader::Read("l", "h\r\nh\r\nh\r\nk1|One|一\r\nk2|Two|二\r\n", table, &problem));
  EXPECT_EQ(table.Find("k1")->cn, "一");
  EXPECT_EQ(table.Find("k2")->cn, "二\r");
}

// The row counts from 0 over all lines, headers and skipped ones included; the column counts from
// 1. In "repeated id" the headers are rows 0 to 2, the first entry is row 3, the comment row 4 and
// the duplicate row 5.
struct ErrorCase {
  const char* name;
  std::string table;
  std::string body;
  int row;
  int column;
  const char* message;
};

// Builds the file name from the row type's kName, which the test compares with the table name of
// the case. The table is discarded, since only the result and the problem matter.
template <class T>
bool ReadInto(const std::string& text, TableProblem& problem) {
  TemplateTable<T> table;
  return TableReader::Read(std::string("Template/") + T::kName, text, table, &problem);
}

TEST(TableReaderTest, ErrorsNameFileRowAndColumn) {
  const std::string h = "a\r\nb\r\nc\r\n";
  const std::vector<ErrorCase> cases = {
      {"too few columns", "GradeTemplate", h + "1|a|3\r\n2|b\r\n", 4, 3, "missing"},
      {"id not a number", "GradeTemplate", h + "x1|a|3\r\n", 3, 1, "not a whole number"},
      {"decimal not a number", "SlotTemplate", h + "1|10|1,5\r\n", 3, 3, "not a decimal"},
      {"truth value", "ChestTemplate", h + "1|5|1|n|10|maybe|true\r\n", 3, 6, "not true or false"},
      {"list element", "WheelTemplate", h + "1|1|0|1,x|1,2|1,1\r\n", 3, 4, "element \"x\""},
      {"empty number", "SlotTemplate", h + "1||1\r\n", 3, 2, "not a whole number"},
      {"repeated id", "GradeTemplate", h + "1|a|3\r\n// c\r\n1|b|4\r\n", 5, 1, "already used"},
  };
  for (const ErrorCase& c : cases) {
    TableProblem p;
    // The row type is a template argument and must be chosen by name here. Any name not listed
    // falls through to WheelTemplate, so a case for another table needs its own branch.
    bool ok = c.table == "GradeTemplate"   ? ReadInto<GradeTemplate>(c.body, p)
              : c.table == "SlotTemplate"  ? ReadInto<SlotTemplate>(c.body, p)
              : c.table == "ChestTemplate" ? ReadInto<ChestTemplate>(c.body, p)
                                           : ReadInto<WheelTemplate>(c.body, p);
    EXPECT_FALSE(ok) << c.name;
    EXPECT_EQ(p.file, "Template/" + c.table) << c.name;
    EXPECT_EQ(p.row, c.row) << c.name;
    EXPECT_EQ(p.column, c.column) << c.name;
    EXPECT_NE(p.message.find(c.message), std::string::npos) << c.name << ": " << p.message;
  }
}

TEST(TableReaderTest, ProblemTextShowsTheLineAPersonFinds) {
  TableProblem p{"Template/GradeTemplate", 4, 3, "column 'brickNum': missing"};
  EXPECT_EQ(p.ToString(),
            "Template/GradeTemplate.txt: row 4 (line 5), column 3: column 'brickNum': missing");
}

class TemplateManagerTest : public testing_support::EngineTest {};

TEST_F(TemplateManagerTest, MissingTableStopsLoadingAndNamesIt) {
  // One table is reported as absent; the others get three header rows and no data, so an empty
  // table is not what stops the load.
  auto source = [](std::string_view name) -> std::optional<std::string> {
    if (name == "Template/BallTemplate") return std::nullopt;
    return std::string("a\r\nb\r\nc\r\n");
  };
  auto fault = TemplateManager::Instance().LoadAllDatas(source);
  ASSERT_TRUE(fault);
  EXPECT_EQ(fault->file, "Template/BallTemplate");
  EXPECT_FALSE(TemplateManager::Instance().isLoaded());
}

TEST_F(TemplateManagerTest, PackagedTablesLoad) {
  // Has to come before LoadAllDatas, which without a source argument reads the packaged files
  // through this loader.
  engine->Get<engine::ResourceLoader>().SetRoot(AssetsDir());
  auto& tm = TemplateManager::Instance();
  auto fault = tm.LoadAllDatas();
  ASSERT_FALSE(fault) << fault->ToString();
  EXPECT_EQ(tm.GetBallTemplate().size(), 18u);
  EXPECT_EQ(tm.GetEfxTemplate().size(), 18u);
  EXPECT_EQ(tm.GetBallTemplate().Find(201)->name, "green");
  for (const BallTemplate& b : tm.GetBallTemplate()) {
    EXPECT_GE(b.ballScale, 0.8f) << b.id;
    EXPECT_LE(b.ballScale, 1.3f) << b.id;
  }
  EXPECT_EQ(tm.GetBrickTemplate().size(), 33u);
  EXPECT_TRUE(tm.GetGradeTemplate().Contains(7));
  // Indexing goes by position in the file, so this is the last row, not the one with the highest
  // id.
  EXPECT_GE(tm.GetChestTemplate()[tm.GetChestTemplate().size() - 1].stage, 300);
  for (const WheelTemplate& w : tm.GetWheelTemplate()) EXPECT_EQ(w.reward.size(), 8u);
  EXPECT_GT(tm.GetItemTemplate().Find("5")->diamondPrice, 0);
}

TEST_F(TemplateManagerTest, AwardDataFindsItemsByEveryKeyForm) {
  engine->Get<engine::ResourceLoader>().SetRoot(AssetsDir());
  ASSERT_FALSE(TemplateManager::Instance().LoadAllDatas());
  EXPECT_EQ(AwardData::Init("3", 2).itemTemplate.id, "3");
  // Item ids are strings. The whole number 101 and the enum value are turned into such keys, which
  // is why the failed lookup of 999 is logged as "999" in quotes.
  EXPECT_EQ(AwardData::Init(101, 300).itemTemplate.itemType, 1);
  AwardData ball = AwardData::Init(GEnumAward::Green, 1);
  EXPECT_EQ(ball.itemTemplate.itemType, 3);
  EXPECT_EQ(ball.count, 1);
  // An unknown id gives back a value that reports itself as not valid, plus a log line; callers
  // have to ask IsValid() before using the item.
  AwardData missing = AwardData::Init(999, 1);
  EXPECT_FALSE(missing.IsValid());
  EXPECT_TRUE(LogContains("no item \"999\""));
}

}  // namespace
}  // namespace game
