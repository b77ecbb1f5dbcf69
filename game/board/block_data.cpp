#include "game/board/block_data.h"

#include "game/generator/brick_kind.h"

namespace game {

void BlockData::SetLife(int32_t value) {
  // Unsigned so that a huge value wraps like the shift it is instead of overflowing.
  life = levelgen::HasDoubledLife(id) ? static_cast<int32_t>(static_cast<uint32_t>(value) << 1)
                                      : value;
}

}  // namespace game
