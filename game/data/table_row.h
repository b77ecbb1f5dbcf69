#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace game {

// One data row of a configuration table, read column by column.
//
// Columns are separated by "|" and are positional (empty columns count). Each getter takes the
// next column and parses it: whole numbers are decimal with an optional sign, decimal numbers
// use a point, truth values are "true" or "false" in any letter case; white space around a
// number or truth value (the CR that ends a file's last row included) is ignored. Lists hold
// elements separated by ",". Text columns are returned as they stand.
//
// The first fault (too few columns, a value that does not parse) is kept; later getters then
// return neutral values, so a record's ReadData can read straight through and the caller looks
// at ok() once.
class TableRow {
 public:
  explicit TableRow(std::string_view line);

  int Int(std::string_view column);
  float Float(std::string_view column);
  bool Bool(std::string_view column);
  std::string Text(std::string_view column);
  std::vector<int> IntList(std::string_view column);
  std::vector<float> FloatList(std::string_view column);

  bool ok() const { return error_.empty(); }
  // The first fault, naming the column ("column 'price': not a whole number: \"x\"").
  const std::string& error() const { return error_; }
  // The column (from 1) of the first fault.
  int errorColumn() const { return errorColumn_; }
  std::size_t columnCount() const { return columns_.size(); }

  // The parsers on their own, for values met outside a row. They trim white space first.
  static bool ParseInt(std::string_view text, int& out);
  static bool ParseFloat(std::string_view text, float& out);
  static bool ParseBool(std::string_view text, bool& out);

 private:
  // The next column's text, or nothing (and a fault) when the row has no more columns.
  bool Next(std::string_view column, std::string_view& out);
  void Fail(std::string_view column, std::string message);

  std::vector<std::string_view> columns_;
  std::size_t next_ = 0;
  std::string error_;
  int errorColumn_ = 0;
};

}  // namespace game
