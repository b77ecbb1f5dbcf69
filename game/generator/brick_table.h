#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace game::levelgen {

// The part of the brick table (Template/BrickTemplate) that judging a level needs: which ids
// exist and their brickType (0 and 1 count for winning and losing, 2 and above are items).
class BrickTable {
 public:
  // Reads the table text: three header rows, rows split at CR LF after dropping the text's
  // last character, comment rows ("|", "//", "##") and empty rows skipped, "|" columns
  // id|brickName|normalType|brickType|... On a bad row, `error` names the row (1-based).
  static BrickTable Parse(std::string_view text, std::string* error = nullptr);

  void Set(int id, int brickType) { types_[id] = brickType; }
  bool Has(int id) const { return types_.count(id) != 0; }
  std::optional<int> BrickType(int id) const;
  bool IsCounting(int id) const;
  bool empty() const { return types_.empty(); }

  // The table the generator assumes when none is given: ids 1-33, items and bricks that never
  // break outside the count.
  static BrickTable Default();

 private:
  std::map<int, int> types_;
};

}  // namespace game::levelgen
