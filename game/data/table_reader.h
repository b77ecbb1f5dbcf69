#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/data/table_problem.h"
#include "game/data/table_row.h"
#include "game/data/template_table.h"

namespace game {

// The layout rules of the table files.
//
// The loader drops the last character of the whole text (the LF of the final CR LF) and splits
// the rest at every CR LF; so the last row keeps a trailing CR, and a file without a final line
// break loses the last character of its last row. Rows 0-2 are headers and never read. From
// row 3 on, a row that is empty, a lone CR, or begins with "|", "//" or "##" is skipped; every
// other row is one record.
class TableReader {
 public:
  static constexpr int kDataLine = 3;

  // The rows of `text`, header rows included, as views into `text`.
  static std::vector<std::string_view> SplitRows(std::string_view text);
  // Whether data row `row` is skipped (comment, empty, or empty id).
  static bool IsSkipped(std::string_view row);

  // Reads every record of `text` into `table`. On a fault, stops and returns false with
  // `problem` naming `file`, the row and the column. With `problems` given instead, collects
  // every fault and goes on (the asset checker); `rowOfRecord`, when given, gets the row
  // index of each record added, in table order.
  template <class T>
  static bool Read(std::string_view file, std::string_view text, TemplateTable<T>& table,
                   TableProblem* problem, std::vector<TableProblem>* problems = nullptr,
                   std::vector<int>* rowOfRecord = nullptr);
};

template <class T>
bool TableReader::Read(std::string_view file, std::string_view text, TemplateTable<T>& table,
                       TableProblem* problem, std::vector<TableProblem>* problems,
                       std::vector<int>* rowOfRecord) {
  bool clean = true;
  auto report = [&](int row, int column, std::string message) {
    clean = false;
    TableProblem p{std::string(file), row, column, std::move(message)};
    if (problems) problems->push_back(p);
    if (problem) *problem = std::move(p);
  };
  std::vector<std::string_view> rows = SplitRows(text);
  for (std::size_t i = kDataLine; i < rows.size(); ++i) {
    if (IsSkipped(rows[i])) continue;
    TableRow reader(rows[i]);
    T record;
    record.ReadData(reader);
    const int rowIndex = static_cast<int>(i);
    if (!reader.ok()) {
      report(rowIndex, reader.errorColumn(), reader.error());
    } else if (std::string key = record.Key(); !table.Add(key, std::move(record))) {
      report(rowIndex, 1, "id \"" + key + "\" is already used by an earlier row");
    } else if (rowOfRecord) {
      rowOfRecord->push_back(rowIndex);
    }
    if (!clean && !problems) return false;
  }
  return clean;
}

}  // namespace game
