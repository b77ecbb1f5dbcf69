/*
 * Answers what a brick id is and which cells it covers, from a constant table built at compile
 * time. Make derives the breakable and solid flags from the role, so a table row gives only id,
 * role and, for larger bricks, size.
 */
#include "game/levelgen/brick_kind.h"

#include <array>

namespace game::levelgen {

namespace {

constexpr BrickKind Make(int id, BrickRole role, int w = 1, int h = 1) {
  bool breakable = role != BrickRole::Giant && role != BrickRole::Blocker;
  bool solid = role != BrickRole::Item;
  return BrickKind{id, role, w, h, breakable, solid};
}

// FindBrickKind indexes by id - 1, so the rows must stay in id order without gaps.
constexpr std::array<BrickKind, 33> kKinds = {
    Make(1, BrickRole::Plain),       Make(2, BrickRole::Triangle),
    Make(3, BrickRole::Triangle),    Make(4, BrickRole::Triangle),
    Make(5, BrickRole::Triangle),    Make(6, BrickRole::Blast),
    Make(7, BrickRole::Blast),       Make(8, BrickRole::Blast),
    Make(9, BrickRole::Blast),       Make(10, BrickRole::Fixed),
    Make(11, BrickRole::Gate),       Make(12, BrickRole::Gate),
    Make(13, BrickRole::Item),       Make(14, BrickRole::Item),
    Make(15, BrickRole::Item),       Make(16, BrickRole::Item),
    Make(17, BrickRole::Item),       Make(18, BrickRole::Giant, 3, 3),
    Make(19, BrickRole::Blocker),    Make(20, BrickRole::Wide, 3, 1),
    Make(21, BrickRole::Wide, 6, 1), Make(22, BrickRole::Wide, 1, 3),
    Make(23, BrickRole::Wide, 1, 6), Make(24, BrickRole::Blocker),
    Make(25, BrickRole::Blocker),    Make(26, BrickRole::Ice),
    Make(27, BrickRole::Odd),        Make(28, BrickRole::Item),
    Make(29, BrickRole::Hidden),     Make(30, BrickRole::Item),
    Make(31, BrickRole::Plain),      Make(32, BrickRole::Gate),
    Make(33, BrickRole::Gate),
};

// Plain division rounds towards zero, which is wrong for negatives here: -5 must give -3, not -2.
int FloorHalf(int v) {
  return v >= 0 ? v / 2 : -((-v + 1) / 2);
}
int CeilHalf(int v) {
  return v >= 0 ? (v + 1) / 2 : -((-v) / 2);
}

}  // namespace

const BrickKind* FindBrickKind(int id) {
  if (id < 1 || id > static_cast<int>(kKinds.size())) return nullptr;
  return &kKinds[static_cast<std::size_t>(id - 1)];
}

// Width 3 at x = 4 covers 3 to 5; width 6 covers 1 to 7, seven cells, as both half cells count.
// The result is not clipped to the board, so left or top may be negative.
Footprint FootprintOf(const BrickKind& kind, int x, int row) {
  // The brick is centred on its cell: it reaches from centre - size/2 to centre + size/2.
  return Footprint{x + FloorHalf(1 - kind.width), x + CeilHalf(1 + kind.width) - 1,
                   row + FloorHalf(1 - kind.height), row + CeilHalf(1 + kind.height) - 1};
}

}  // namespace game::levelgen
