#pragma once

#include <string>

namespace game {

// One fault found in a configuration table: the file (its resource name, e.g.
// "Template/BallTemplate"), the row (counted from 0 as the loader counts them; -1 when the
// fault concerns the whole file), the column (from 1; 0 when it concerns the whole row) and
// what is wrong.
struct TableProblem {
  std::string file;
  int row = -1;
  int column = 0;
  std::string message;

  // "Template/BallTemplate.txt: row 4 (line 5), column 6: ..." — the place as a person
  // looking at the file finds it.
  std::string ToString() const;
};

}  // namespace game
