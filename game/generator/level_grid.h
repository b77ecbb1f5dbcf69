#pragma once

#include <string>
#include <vector>

#include "game/generator/brick_kind.h"
#include "game/generator/level_text_reader.h"

namespace game::levelgen {

// A level as a designer sees it: `rows` grid rows of kRowCells cells, row 0 at the top, with
// the brick id and the life cell of each. Life cells hold what the file holds: the game
// doubles the life of some kinds (HasDoubledLife).
struct LevelGrid {
  int rows = 0;
  std::vector<int> ids;
  std::vector<int> lives;

  explicit LevelGrid(int rowCount = 0)
      : rows(rowCount),
        ids(static_cast<std::size_t>(rowCount * kRowCells), 0),
        lives(static_cast<std::size_t>(rowCount * kRowCells), 0) {}

  bool Inside(int x, int row) const { return x >= 0 && x < kRowCells && row >= 0 && row < rows; }
  int& Id(int x, int row) { return ids[Index(x, row)]; }
  int Id(int x, int row) const { return ids[Index(x, row)]; }
  int& Life(int x, int row) { return lives[Index(x, row)]; }
  int Life(int x, int row) const { return lives[Index(x, row)]; }
  // The life the game gives the brick in this cell.
  int EffectiveLife(int x, int row) const {
    return HasDoubledLife(Id(x, row)) ? Life(x, row) * 2 : Life(x, row);
  }

  // Board row of a file row once the level has started: the bottom file row is row 0.
  int StartRow(int row) const { return rows - 1 - row; }

  // The grid a reader result describes (bricks placed by their cell in layer 1).
  static LevelGrid FromText(const LevelTextResult& text);

  // The level file: a header section, then layers 1 and 2. `header` lines go into the
  // "[header]" section, which the game passes over.
  std::string ToText(const std::vector<std::string>& header = {}) const;

 private:
  std::size_t Index(int x, int row) const { return static_cast<std::size_t>(row * kRowCells + x); }
};

}  // namespace game::levelgen
