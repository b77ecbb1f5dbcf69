/*
 * Holds the fixed table of brick kinds and answers questions about it by id. Rows stand in id
 * order without gaps, since FindBrickKind turns an id straight into an index; a new kind goes at
 * the end, with the array size raised to match. Fields a row leaves out take BrickKind's own
 * defaults. FootprintOf turns a kind's size into the range of cells it touches around its centre
 * cell, using the two rounding helpers.
 */
#include "game/generator/brick_kind.h"

#include <array>

namespace game::levelgen {

namespace {

using R = BrickRole;
using S = BrickShape;
using B = BrickBehaviour;
using F = BrickFlash;

// Picture names shared by several rows: kRed by ids 1 to 9, kGate by the gates 11, 12, 32 and 33.
constexpr const char* kRed = "brick_img_red";
constexpr const char* kGate = "brick_img_square_6";

// One row per id. Breakable and solid follow from the role: giants and blockers never break,
// items let balls through.
constexpr BrickKind Kind(BrickKind k) {
  // Both flags are set after the row's own values, so writing .breakable or .solid in a row has no
  // effect. Id 13, an item, comes out breakable but not solid; id 18, a giant, comes out solid but
  // not breakable.
  k.breakable = k.role != R::Giant && k.role != R::Blocker;
  k.solid = k.role != R::Item;
  return k;
}

// clang-format off
constexpr std::array<BrickKind, 33> kKinds = {
    Kind({.id = 1,  .flash = F::SquareBands, .picture = kRed}),
    Kind({.id = 2,  .role = R::Triangle, .shape = S::TriangleBottomLeft, .behaviour = B::Triangle,
          .flash = F::TriangleBands, .picture = kRed}),
    Kind({.id = 3,  .role = R::Triangle, .shape = S::TriangleTopLeft, .behaviour = B::Triangle,
          .flash = F::TriangleBands, .picture = kRed}),
    Kind({.id = 4,  .role = R::Triangle, .shape = S::TriangleTopRight, .behaviour = B::Triangle,
          .flash = F::TriangleBands, .picture = kRed}),
    Kind({.id = 5,  .role = R::Triangle, .shape = S::TriangleBottomRight, .behaviour = B::Triangle,
          .flash = F::TriangleBands, .picture = kRed}),
    Kind({.id = 6,  .role = R::Blast, .behaviour = B::RowBlast, .picture = kRed}),
    Kind({.id = 7,  .role = R::Blast, .behaviour = B::ColumnBlast, .picture = kRed}),
    Kind({.id = 8,  .role = R::Blast, .behaviour = B::CrossBlast, .picture = kRed}),
    Kind({.id = 9,  .role = R::Blast, .behaviour = B::Bomb, .picture = kRed}),
    Kind({.id = 10, .role = R::Fixed, .behaviour = B::Fixed}),
    Kind({.id = 11, .role = R::Gate, .behaviour = B::Gate, .picture = kGate}),
    Kind({.id = 12, .role = R::Gate, .behaviour = B::Gate, .startsOpen = false, .picture = kGate}),
    Kind({.id = 13, .role = R::Item, .shape = S::Item, .behaviour = B::RowBeam, .counts = false}),
    Kind({.id = 14, .role = R::Item, .shape = S::Item, .behaviour = B::ColumnBeam,
          .counts = false}),
    Kind({.id = 15, .role = R::Item, .shape = S::Item, .behaviour = B::CrossBeam, .counts = false}),
    Kind({.id = 16, .role = R::Item, .shape = S::Item, .behaviour = B::ExtraBall, .counts = false}),
    Kind({.id = 17, .role = R::Item, .shape = S::Item, .behaviour = B::Scatter, .counts = false}),
    Kind({.id = 18, .role = R::Giant, .behaviour = B::Giant, .counts = false, .width = 3,
          .height = 3}),
    Kind({.id = 19, .role = R::Blocker, .behaviour = B::Blocker, .counts = false,
          .hidesLife = true}),
    Kind({.id = 20, .role = R::Wide, .width = 3}),
    Kind({.id = 21, .role = R::Wide, .width = 6}),
    Kind({.id = 22, .role = R::Wide, .height = 3}),
    Kind({.id = 23, .role = R::Wide, .height = 6}),
    Kind({.id = 24, .role = R::Blocker, .behaviour = B::Unbreakable, .counts = false}),
    Kind({.id = 25, .role = R::Blocker, .behaviour = B::Unchanging, .counts = false}),
    Kind({.id = 26, .role = R::Ice, .behaviour = B::Ice, .counts = false}),
    Kind({.id = 27, .role = R::Odd, .shape = S::Layout}),
    Kind({.id = 28, .role = R::Item, .shape = S::Item, .behaviour = B::TwoEffectItem,
          .counts = false}),
    Kind({.id = 29, .role = R::Hidden, .behaviour = B::HiddenNumber, .hidesLife = true,
          .earlyInitialize = true}),
    Kind({.id = 30, .role = R::Item, .shape = S::Item, .behaviour = B::GradeItem, .counts = false,
          .earlyInitialize = true}),
    Kind({.id = 31, .doubledLife = true}),
    Kind({.id = 32, .role = R::Gate, .behaviour = B::Gate, .startsOpen = false, .doubledLife = true,
          .picture = kGate}),
    Kind({.id = 33, .role = R::Gate, .behaviour = B::Gate, .doubledLife = true, .picture = kGate}),
};
// clang-format on

int FloorHalf(int v) {
  // Integer division in C++ rounds towards zero, which is wrong for a floor below zero: -5 / 2
  // gives -2, while this gives -((5 + 1) / 2) = -3.
  return v >= 0 ? v / 2 : -((-v + 1) / 2);
}
int CeilHalf(int v) {
  // Rounds up on both sides of zero: 7 gives 4, and -5 gives -2.
  return v >= 0 ? (v + 1) / 2 : -((-v) / 2);
}

}  // namespace

const BrickKind* FindBrickKind(int id) {
  // Ids run from 1 to the table's size; others, zero and negatives included, give null, so callers
  // must check. The size is cast to int to keep the comparison signed.
  if (id < 1 || id > static_cast<int>(kKinds.size())) return nullptr;
  // Id 1 sits at index 0. The table is static, so the pointer stays valid for the whole run.
  return &kKinds[static_cast<std::size_t>(id - 1)];
}

std::span<const BrickKind> BrickKinds() {
  // A view of the static table in id order, not a copy.
  return kKinds;
}

bool HasDoubledLife(int id) {
  const BrickKind* kind = FindBrickKind(id);
  // An unknown id counts as not doubled. The rows that set the flag are 31, 32 and 33.
  return kind && kind->doubledLife;
}

// Returns first and last column, then first and last row, with both ends included. Width 3 gives x
// + FloorHalf(-2) = x - 1 to x + CeilHalf(4) - 1 = x + 1. An even size reaches half a cell past
// whole cells on both sides, and those half-covered cells count: width 6 gives x - 3 to x + 3,
// seven columns. Height works the same way on rows.
Footprint FootprintOf(const BrickKind& kind, int x, int row) {
  // The brick is centred on its cell: it reaches from centre - size/2 to centre + size/2.
  return Footprint{x + FloorHalf(1 - kind.width), x + CeilHalf(1 + kind.width) - 1,
                   row + FloorHalf(1 - kind.height), row + CeilHalf(1 + kind.height) - 1};
}

}  // namespace game::levelgen
