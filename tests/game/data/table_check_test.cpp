/*
 * Runs the table checker over the packaged tables, which must give no problems, and over temporary
 * copies that are broken on purpose. Each planted fault is then looked up in the returned list by
 * file, row, column and a fragment of its message. The edits are made on the raw bytes of the
 * copies, so the packaged files stay as they are.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "game/data/table_check.h"
#include "support/engine_test.h"

namespace game {
namespace {

namespace fs = std::filesystem;
using testing_support::TempDir;

// Binary mode keeps CR LF pairs as stored; the search patterns contain "\r\n" and the layout test
// depends on the last byte.
std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Changes the first match only. The ASSERT on a missing pattern leaves just this helper; the
// calling test runs on, already marked as failed.
void Replace(const fs::path& p, const std::string& from, const std::string& to) {
  std::string text = Slurp(p);
  auto at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  text.replace(at, from.size(), to);
  // The temporary stream is destroyed at the end of the statement, which flushes and closes the
  // file before the checker reads it.
  std::ofstream(p, std::ios::binary) << text;
}

// File, row and column must match exactly, the message only in part. Problems about a whole file
// are looked up with row -1 and column 0.
bool Has(const std::vector<TableProblem>& problems, const std::string& file, int row, int column,
         const std::string& fragment) {
  for (const TableProblem& p : problems) {
    if (p.file == file && p.row == row && p.column == column &&
        p.message.find(fragment) != std::string::npos) {
      return true;
    }
  }
  return false;
}

std::string Describe(const std::vector<TableProblem>& problems) {
  std::string out;
  for (const TableProblem& p : problems) out += p.ToString() + "\n";
  return out;
}

class TableCheckTest : public testing_support::EngineTest {};

TEST_F(TableCheckTest, PackagedTablesAreClean) {
  auto problems = CheckTables(AssetsDir());
  EXPECT_TRUE(problems.empty()) << Describe(problems);
}

TEST_F(TableCheckTest, BrokenCopyReportsEveryFault) {
  TempDir dir;
  // Without the recursive option this copies the files directly inside Template and no deeper
  // folders.
  fs::copy(AssetsDir() / "Template", dir.path() / "Template");
  const fs::path t = dir.path() / "Template";
  // Row 3 is the first chest: its reward becomes an item nobody defined.
  Replace(t / "ChestTemplate.txt", "\r\n1|5|1|", "\r\n1|5|999|");
  // A ball row with a scale that is no number; its skin then lacks a row too.
  Replace(t / "BallTemplate.txt", "|0.9|1|0|600|", "|x.9|1|0|600|");
  // The first-shot grade disappears.
  Replace(t / "GradeTemplate.txt", "\r\n7|", "\r\n// 7|");
  // A text with a bad escape and a missing Chinese text.
  Replace(t / "LanguageTemplate.txt", "\r\ncommon_free|Free|", "\r\ncommon_free|Fr\\qee|");
  // Leaves the key and the English text in place and empties only the third column.
  Replace(t / "LanguageTemplate.txt", "\r\ncommon_ok|OK|好的", "\r\ncommon_ok|OK|");
  // Half-width marks inside Chinese sentences.
  Replace(t / "LanguageTemplate.txt", "|加载中……", "|加载中...");
  Replace(t / "LanguageTemplate.txt", "|免费次数（{0}）", "|免费次数({0})");
  Replace(t / "LanguageTemplate.txt", "|危险！", "|危险!");

  auto problems = CheckTables(dir.path());
  const std::string all = Describe(problems);
  // Rows count from 0 and include the three header rows, while columns count from 1. The chest row
  // "1|5|999|" is thus row 3, and its reward is column 3.
  EXPECT_TRUE(Has(problems, "Template/ChestTemplate", 3, 3, "item id 999")) << all;
  EXPECT_TRUE(Has(problems, "Template/BallTemplate", 4, 6, "not a decimal number")) << all;
  // A row that is absent has no position to report, so this is a problem of the whole file.
  EXPECT_TRUE(Has(problems, "Template/GradeTemplate", -1, 0, "grade 7")) << all;
  EXPECT_TRUE(Has(problems, "Template/LanguageTemplate", -1, 0, "\"common_ok\" lacks")) << all;
  // These are matched by message alone, whatever row they are reported on. Each one pairs a key
  // with the mark found in its text.
  for (const char* key :
       {"\"common_loading\" has a half-width \"...\"", "\"lucky_draw_text\" has a half-width \"(\"",
        "\"common_danger\" has a half-width \"!\""}) {
    bool found = false;
    for (const TableProblem& p : problems) found |= p.message.find(key) != std::string::npos;
    EXPECT_TRUE(found) << key << "\n" << all;
  }
  bool badEscape = false;
  for (const TableProblem& p : problems) {
    badEscape |= p.message.find("\"common_free\" has a bad escape") != std::string::npos;
  }
  EXPECT_TRUE(badEscape) << all;
}

TEST_F(TableCheckTest, FileLayoutFaults) {
  TempDir dir;
  fs::copy(AssetsDir() / "Template", dir.path() / "Template");
  const fs::path t = dir.path() / "Template";
  std::string slot = Slurp(t / "SlotTemplate.txt");
  // Only the LF goes, so the file now ends in a lone CR.
  slot.pop_back();  // no final LF
  std::ofstream(t / "SlotTemplate.txt", std::ios::binary) << slot;
  fs::remove(t / "BannerTemplate.txt");

  auto problems = CheckTables(dir.path());
  EXPECT_TRUE(Has(problems, "Template/SlotTemplate", -1, 0, "does not end with CR LF"))
      << Describe(problems);
  EXPECT_TRUE(Has(problems, "Template/BannerTemplate", -1, 0, "missing")) << Describe(problems);
}

}  // namespace
}  // namespace game
