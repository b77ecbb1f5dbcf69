#pragma once

namespace game::levelgen {

// What a brick id does on the board, as far as building and judging levels goes. The game's
// brick behaviours are chosen by id in code; the brick table only adds the picture name and
// whether the brick counts for winning.
enum class BrickRole {
  Plain,     // 1, 31: breaks at zero life
  Triangle,  // 2-5
  Blast,     // 6-9: clears a row, column, cross or 3 x 3 area when it breaks
  Fixed,     // 10: never moves down, breaks normally
  Gate,      // 11, 12, 32, 33: takes hits only while open, flips each turn
  Item,      // 13-17, 28, 30: balls pass through
  Wide,      // 20-23: a plain brick several cells long
  Giant,     // 18: three by three, never breaks
  Blocker,   // 19, 24, 25: one cell, never breaks
  Ice,       // 26: gone at its first hit
  Hidden,    // 29: a plain brick whose number is hidden
  Odd,       // 27: a plain brick without a shape of its own
};

struct BrickKind {
  int id = 0;
  BrickRole role = BrickRole::Plain;
  int width = 1;  // cells, centred on the brick's own cell
  int height = 1;
  bool breakable = true;
  bool solid = true;  // balls bounce off it
};

// The kind of a brick id 1..33, or null for any other id.
const BrickKind* FindBrickKind(int id);

// Cells covered by a brick of `kind` standing in cell (x, row): [lo, hi] in both directions.
// Rows count downwards as in the file; an even size covers half cells on both ends, which
// are counted as covered.
struct Footprint {
  int left, right, top, bottom;
};
Footprint FootprintOf(const BrickKind& kind, int x, int row);

}  // namespace game::levelgen
