#pragma once

#include <span>

namespace game::levelgen {

// The brick kinds: what each brick id means, in one table read by the level generator, the
// level reader, the bricks, their behaviours and the level controller. The shipped brick
// table (Template/BrickTemplate) adds the picture stem and the brickType; a test holds the
// two against each other.
//
// A note on names: the game keeps the spellings its tables, saves and layouts were first
// written with (isPased, toDestory, Breaked, SetNormolBlock, with(), ClearBooseterLevel ...),
// so that every name in the code matches the name in the data and the older documents. They
// are misspelt on purpose; new names are spelt correctly.

// What a brick id does on the board, as far as building and judging levels goes.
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

// How a brick's colliders are laid out when it is placed.
enum class BrickShape {
  Square,              // a solid box and a larger trigger around it
  TriangleBottomLeft,  // a solid right triangle, the right angle in that corner
  TriangleTopLeft,
  TriangleTopRight,
  TriangleBottomRight,
  Item,    // a trigger only: balls pass through, the number is hidden
  Layout,  // the layout's own solid collider, left as it is
};

// The behaviour a brick gets on the board (game/board/logicaN.h, chosen in logica_table.cpp).
enum class BrickBehaviour {
  Plain,          // Logica1: breaks at zero life with a break effect
  Triangle,       // Logica2: the plain brick with its number in the right angle's corner
  RowBlast,       // Logica6: breaking it breaks every other brick of its row
  ColumnBlast,    // Logica7: ... of its column
  CrossBlast,     // Logica8: ... of its row and of its column
  Bomb,           // Logica9: ... within one cell of it, diagonals included
  Fixed,          // Logica10: stays in place when the board moves down
  Gate,           // Logica11: takes hits only while open; opens and closes every turn
  RowBeam,        // Logica13: item; a ball through it sends a beam along its row
  ColumnBeam,     // Logica14: item; ... down its column
  CrossBeam,      // Logica15: item; ... along its row and down its column
  ExtraBall,      // Logica16: item; the first ball through it adds one ball after the turn
  Scatter,        // Logica17: item; balls through it fly off in a new random direction
  Giant,          // Logica18: three by three; loses life but never breaks
  Blocker,        // Logica19: a solid block without a number that nothing removes
  Unbreakable,    // Logica24: loses life and shows it, never breaks
  Unchanging,     // Logica25: neither loses life nor breaks
  Ice,            // Logica26: shatters at its first hit
  TwoEffectItem,  // Logica28: item; an inert item with two effects that stays to the end
  HiddenNumber,   // Logica29: the plain brick with its number hidden
  GradeItem,      // Logica30: invisible item; a ball through it shows the top turn grade
};

// The flash a hit shows over the brick.
enum class BrickFlash {
  Square,         // the plain square flash
  SquareBands,    // the picture stem's flash of the brick's colour band ("stem_k_k")
  TriangleBands,  // the triangle's own flash of its colour band ("stem_k")
};

struct BrickKind {
  int id = 0;
  BrickRole role = BrickRole::Plain;
  BrickShape shape = BrickShape::Square;
  BrickBehaviour behaviour = BrickBehaviour::Plain;
  bool counts = true;  // clearing it is needed to win (brickType 0 or 1 in the brick table)
  int width = 1;       // cells, centred on the brick's own cell
  int height = 1;
  bool breakable = true;
  bool solid = true;             // balls bounce off it
  bool startsOpen = true;        // a gate's state when it is placed
  bool hidesLife = false;        // a solid brick that shows no number
  bool doubledLife = false;      // the level file gives half its life
  bool earlyInitialize = false;  // its behaviour is set up once before its shape too
  BrickFlash flash = BrickFlash::Square;
  // The picture shown instead of the brick table's stem when the brick is not a numbered
  // (brickType 0) one; null keeps the stem.
  const char* picture = nullptr;
};

// The kind of a brick id 1..33, or null for any other id.
const BrickKind* FindBrickKind(int id);
// Every kind, in id order.
std::span<const BrickKind> BrickKinds();
// Whether the game doubles the life a level file gives brick id `id` (false without a kind).
bool HasDoubledLife(int id);

// Cells covered by a brick of `kind` standing in cell (x, row): [lo, hi] in both directions.
// Rows count downwards as in the file; an even size covers half cells on both ends, which
// are counted as covered.
struct Footprint {
  int left, right, top, bottom;
};
Footprint FootprintOf(const BrickKind& kind, int x, int row);

}  // namespace game::levelgen
