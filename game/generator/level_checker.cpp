/*
 * Checks level files on disk and reports each fault with its file, line and column. CheckLevels
 * loads the brick table, collects the level files by stage number and passes each text to
 * CheckLevelText, which runs one FileCheck over it. A FileCheck works from the outside in: the
 * text must read, then layers, rows and ids are checked, and only a text without faults so far is
 * judged for fairness. The faults gather in one list, in the order they were found.
 */
#include "game/generator/level_checker.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include "game/generator/level_fairness.h"
#include "game/generator/level_grid.h"
#include "game/generator/level_text_reader.h"

namespace game::levelgen {

namespace {

constexpr std::string_view kTableFile = "Template/BrickTemplate.txt";

std::optional<std::string> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// 1-based column where field `index` of `row` starts (the end of the row past the last one).
int ColumnOfField(std::string_view row, int index) {
  // Steps over one comma per field: in "1,22,3" field 2 starts after the comma at offset 4, so the
  // result is column 6.
  std::size_t at = 0;
  for (int i = 0; i < index; ++i) {
    std::size_t comma = row.find(',', at);
    if (comma == std::string_view::npos) return static_cast<int>(row.size()) + 1;
    at = comma + 1;
  }
  return static_cast<int>(at) + 1;
}

class FileCheck {
 public:
  FileCheck(std::string_view file, const BrickTable& table, int stage)
      : file_(file), table_(table), stage_(stage) {}

  std::vector<LevelProblem> Run(std::string_view text) {
    LevelTextResult read = LevelTextReader().Read(text);
    // A text that fails to read yields this one fault, since the layers and bricks the later
    // checks walk through cannot be relied on.
    if (read.error) {
      Add(read.error->line, 0, read.error->message);
      return std::move(problems_);
    }
    CheckLayers(read);
    CheckIds(read);
    // JudgeLevel works on a grid, so it runs only once the rows are known to have 11 cells and the
    // ids to be in the table. Otherwise one slip in a row could bring a string of misleading
    // fairness faults.
    if (problems_.empty()) CheckFairness(read);
    return std::move(problems_);
  }

 private:
  void Add(int line, int column, std::string message) {
    problems_.push_back({std::string(file_), line, column, std::move(message)});
  }

  void CheckLayers(const LevelTextResult& read) {
    std::map<int, int> rowsOf;
    for (const LevelTextLayer& layer : read.layers) {
      if (rowsOf.count(layer.type))
        Add(layer.line, 0, "layer " + std::to_string(layer.type) + " appears twice");
      // When a layer type appears twice, the later row count replaces the earlier one and is what
      // the comparison below uses.
      rowsOf[layer.type] = static_cast<int>(layer.rows.size());
      for (const LevelTextRow& row : layer.rows) CheckRow(layer.type, row);
    }
    if (!rowsOf.count(1)) return Add(0, 0, "no brick layer (type=Tile Layer 1)");
    if (!rowsOf.count(2))
      return Add(0, 0, "no life layer (type=Tile Layer 2): every brick would have life 0");
    for (const LevelTextLayer& layer : read.layers) {
      if (layer.type != 1 && static_cast<int>(layer.rows.size()) != rowsOf[1]) {
        Add(layer.line, 0,
            "layer " + std::to_string(layer.type) + " has " + std::to_string(layer.rows.size()) +
                " rows, layer 1 has " + std::to_string(rowsOf[1]));
      }
    }
  }

  void CheckRow(int type, const LevelTextRow& row) {
    std::string_view text = row.text;
    if (text.ends_with(",")) text.remove_suffix(1);  // a trailing comma adds no cell
    int cells = 1 + static_cast<int>(std::count(text.begin(), text.end(), ','));
    if (cells != kRowCells) {
      // The column points at where the row goes wrong. With 12 cells it is the start of field 11,
      // the first one too many; with 9 cells field 9 does not exist, so it is the column just past
      // the end of the text.
      Add(row.line, ColumnOfField(text, std::min(cells, kRowCells)),
          "row has " + std::to_string(cells) + " cells, not " + std::to_string(kRowCells));
      return;
    }
    // The brick layer's ids are checked in CheckIds, from the bricks the reader returned.
    if (type == 1) return;
    for (int i = 0; i < cells; ++i) {
      int column = ColumnOfField(text, i);
      std::size_t start = static_cast<std::size_t>(column - 1);
      std::size_t end = text.find(',', start);
      std::string_view field =
          text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
      if (!LevelTextReader::ParseInt(field))
        Add(row.line, column, "cell \"" + std::string(field) + "\" is not a number");
    }
  }

  void CheckIds(const LevelTextResult& read) {
    for (const LevelTextBrick& b : read.bricks) {
      if (b.id < 1 || b.id > 33) {
        Add(b.line, b.column, "brick id " + std::to_string(b.id) + " is outside 1-33");
      } else if (!table_.Has(b.id)) {
        Add(b.line, b.column,
            "brick id " + std::to_string(b.id) + " has no row in the brick table");
      }
    }
  }

  void CheckFairness(const LevelTextResult& read) {
    const LevelTextLayer* bricks = nullptr;
    for (const LevelTextLayer& layer : read.layers) {
      if (layer.type == 1 && !bricks) bricks = &layer;
    }
    LevelGrid grid = LevelGrid::FromText(read);
    for (const FairnessIssue& issue : JudgeLevel(grid, table_, stage_).issues) {
      // Faults of the level as a whole carry row -1 and are reported without a place. The others
      // give a grid row, which is looked up in the first brick layer to get back to a line of the
      // file.
      if (issue.row < 0 || !bricks || issue.row >= static_cast<int>(bricks->rows.size())) {
        Add(0, 0, issue.message);
        continue;
      }
      const LevelTextRow& row = bricks->rows[static_cast<std::size_t>(issue.row)];
      Add(row.line, ColumnOfField(row.text, issue.x), issue.message);
    }
  }

  // The file name and the table are held by reference, so both must outlive the check. Run moves
  // the list out, so a FileCheck serves for one text.
  std::string_view file_;
  const BrickTable& table_;
  int stage_;
  std::vector<LevelProblem> problems_;
};

// The stage of "mapdataN.txt", or nullopt for any other name; `canonical` is false for
// numbers written with leading zeros.
std::optional<int> StageOfFile(const std::string& name, bool& canonical) {
  constexpr std::string_view kPrefix = "mapdata", kSuffix = ".txt";
  std::string_view n = name;
  if (!n.starts_with(kPrefix) || !n.ends_with(kSuffix)) return std::nullopt;
  // The length cannot go below zero: the prefix holds no full stop, so it cannot overlap the
  // suffix and the name has at least 11 characters. "mapdata.txt" leaves an empty number, which is
  // refused below.
  n = n.substr(kPrefix.size(), n.size() - kPrefix.size() - kSuffix.size());
  int stage = 0;
  auto [end, ec] = std::from_chars(n.data(), n.data() + n.size(), stage);
  if (n.empty() || ec != std::errc() || end != n.data() + n.size()) return std::nullopt;
  // "mapdata07.txt" gives stage 7 with canonical false, which lets the caller report the file
  // under its proper name instead of ignoring it.
  canonical = n.front() != '0';
  return stage;
}

BrickTable LoadTable(const std::filesystem::path& assetsDir, std::vector<LevelProblem>& problems) {
  std::optional<std::string> text = ReadFile(assetsDir / kTableFile);
  if (!text) {
    problems.push_back(
        {std::string(kTableFile), 0, 0, "missing: brick ids cannot be checked against it"});
    // The levels are still checked without the file, against the built-in table, so one missing
    // file does not hide the faults of the others.
    return BrickTable::Default();
  }
  std::string error;
  BrickTable table = BrickTable::Parse(*text, &error);
  if (!error.empty()) problems.push_back({std::string(kTableFile), 0, 0, error});
  return table;
}

}  // namespace

std::string LevelProblem::Text() const {
  return file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + message;
}

std::vector<LevelProblem> CheckLevelText(std::string_view file, std::string_view text,
                                         const BrickTable& table, int stage) {
  return FileCheck(file, table, stage).Run(text);
}

std::vector<LevelProblem> CheckLevels(const std::filesystem::path& assetsDir, int minimumLevels) {
  std::vector<LevelProblem> problems;
  BrickTable table = LoadTable(assetsDir, problems);
  std::map<int, std::filesystem::path> levels;
  std::error_code ec;
  // With the error code overload a Maps folder that cannot be opened gives no entries instead of
  // throwing. Each stage up to minimumLevels is then reported as missing.
  for (const auto& entry : std::filesystem::directory_iterator(assetsDir / "Maps", ec)) {
    std::string name = entry.path().filename().string();
    bool canonical = true;
    std::optional<int> stage = StageOfFile(name, canonical);
    if (!stage) continue;
    // A minus sign parses as part of the number, so "mapdata-1.txt" gets this far and is turned
    // away by the test for stages below 1.
    if (!canonical || *stage < 1) {
      problems.push_back(
          {"Maps/" + name, 0, 0,
           "the game never asks for this name (write mapdata" + std::to_string(*stage) + ".txt)"});
      continue;
    }
    levels[*stage] = entry.path();
  }
  int last = levels.empty() ? 0 : levels.rbegin()->first;
  // Runs to the highest stage found or to the minimum, whichever is greater. With files 1, 2 and 5
  // and a minimum of 4, stages 3 and 4 are reported as missing and 5 is still checked.
  for (int stage = 1; stage <= std::max(last, minimumLevels); ++stage) {
    std::string file = "Maps/mapdata" + std::to_string(stage) + ".txt";
    auto it = levels.find(stage);
    std::optional<std::string> text = it == levels.end() ? std::nullopt : ReadFile(it->second);
    if (!text) {
      problems.push_back({file, 0, 0, "missing: levels must run from 1 without a gap"});
      continue;
    }
    for (LevelProblem& p : CheckLevelText(file, *text, table, stage))
      problems.push_back(std::move(p));
  }
  return problems;
}

}  // namespace game::levelgen
