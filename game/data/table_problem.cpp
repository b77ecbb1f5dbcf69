/*
 * Renders a table fault as one line of text, leaving out the place parts that do not apply.
 */
#include "game/data/table_problem.h"

namespace game {

std::string TableProblem::ToString() const {
  std::string out = file + ".txt";
  if (row >= 0) {
    out += ": row " + std::to_string(row) + " (line " + std::to_string(row + 1) + ")";
    if (column > 0) out += ", column " + std::to_string(column);
  }
  return out + ": " + message;
}

}  // namespace game
