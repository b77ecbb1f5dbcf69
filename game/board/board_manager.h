#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/res/object_pool.h"
#include "game/board/block.h"
#include "game/board/block_data.h"
#include "game/board/map_reader.h"
#include "game/data/singleton_component.h"

namespace game {

// The long-lived board manager of the start scene: reads levels and lends brick objects from
// its pool to the level controller until they break or the level ends.
class BoardManager : public SingletonComponent<BoardManager> {
 public:
  MapReader reader;
  engine::ObjectPool<Block> blockPool;
  BlockList bricks;  // every brick of the last level read, before filtering
  // Extra balls collected from items that are still gliding to the launcher: each is added
  // (OnAddBallEvent) when its glide arrives, which may be after the next turn has begun.
  int ballsOnTheirWay = 0;

  // The manager of the current scene; made on an object of its own at the scene root when
  // the scene has none.
  static BoardManager& Instance() { return InstanceOrMake(); }

  // Brings the manager up at start-up: makes the reader and the brick pool, whose bricks are
  // copies of layout `layout`.
  void Init(std::string layout = "block");

  // Reads level `level`, keeps the full list in `bricks`, and returns the records that take
  // part in play (life above 0, or an item), in the same order. On a read error `bricks` is
  // emptied and the error comes back with no records.
  MapReadResult ReadMap(int32_t level);

  // A brick object from the pool: hidden and without a parent. Null when the brick layout
  // cannot be made (missing, or lacking a widget the brick needs); lastError() says why.
  Block* LocateBlock();
  // Shows `record` on the board: a brick object from the pool, placed in its cell under
  // `board` (when given), `cell` wide, set up for its id and tied to the record. Null, with
  // lastError(), when the pool cannot make one.
  Block* ShowBlock(const std::shared_ptr<BlockData>& record, engine::GameObject* board, float cell);
  // Takes brick `b` out of play: its record is marked destroyed, its behaviour, handlers and
  // effects go, and the object (if still shown) returns to the pool. Twice is harmless.
  void RecycleBlock(Block& b);
  // The pool's reset: hides the object and detaches it from its parent.
  static void RecycleBlockEvent(Block& b);

  const std::string& lastError() const { return lastError_; }

 private:
  Block* MakeBlock();

  std::string layout_ = "block";
  std::string lastError_;
  bool initialised_ = false;
};

}  // namespace game
