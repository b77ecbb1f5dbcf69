#pragma once

#include <cstdint>

#include "engine/core/component.h"
#include "game/board/block_data.h"
#include "game/board/map_reader.h"

namespace game {

// The long-lived board manager of the start scene: reads levels and (with the brick pool)
// lends brick objects to the level controller.
class BoardManager : public engine::Component {
 public:
  MapReader reader;
  BlockList bricks;  // every brick of the last level read, before filtering

  // Brings the manager up at start-up: makes the reader.
  void Init();

  // Reads level `level`, keeps the full list in `bricks`, and returns the records that take
  // part in play (life above 0, or an item), in the same order. On a read error `bricks` is
  // emptied and the error comes back with no records.
  MapReadResult ReadMap(int32_t level);
};

}  // namespace game
