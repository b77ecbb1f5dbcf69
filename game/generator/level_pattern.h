#pragma once

#include <vector>

#include "game/generator/rng.h"

namespace game::levelgen {

// A shape for the bricks of a level: `rows` x kRowCells cells, row 0 at the top; most
// shapes are mirrored about the middle column so levels read as designed.
struct LevelMask {
  int rows = 0;
  std::vector<char> cells;
  bool At(int x, int row) const;
  void Set(int x, int row, bool on);
  int Count() const;
};

// One of the shape families, chosen and drawn from `rng`; `density` 0..1 thickens them.
LevelMask MakePattern(Rng& rng, int rows, double density);

}  // namespace game::levelgen
