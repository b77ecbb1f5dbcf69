#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/handle.h"

namespace game {

class Block;

// The model of one brick for the whole length of a level: its kind, its cell and whether it
// still exists. The brick object on the board (Block) is only its view, lent by the pool
// while the brick is in sight.
//
// Made by the level reader and owned by the level's brick list; never copied (the level
// controller, the board view and the brick object all refer to the same record).
class BlockData {
 public:
  BlockData() = default;
  BlockData(const BlockData&) = delete;
  BlockData& operator=(const BlockData&) = delete;

  int32_t id = 0;
  int32_t blockType = 0;  // 0, 1: counting brick; 2 and above: item
  int32_t normalType = 0;
  int32_t life = 0;  // initial life, doubled for the kinds that say so
  int32_t colorType = 0;
  std::string color64;
  std::string brickName;
  int32_t posX = 0;
  int32_t posY = 0;             // row upwards from the bottom; lowered as the board moves
  float intervalLife = 0;       // width of one colour band, set by the level controller
  bool inCreated = false;       // a brick object stands on the board for this record
  bool isDestory = false;       // broken or removed from play
  engine::Handle<Block> block;  // not owned: the object belongs to the brick pool

  void SetBlock(engine::Handle<Block> b) { block = b; }
  engine::Handle<Block> getBlock() const { return block; }
  void SetId(int32_t t) { id = t; }
  void SetBlockType(int32_t t) { blockType = t; }
  void SetNormalType(int32_t t) { normalType = t; }
  void SetPos(int32_t x, int32_t y) {
    posX = x;
    posY = y;
  }
  int32_t GetPosX() const { return posX; }
  int32_t GetPosY() const { return posY; }
  // Turns the row over: posY becomes y - posY.
  void invertPosY(int32_t y) { posY = y - posY; }
  // Stores `value`, doubled for the kinds whose life is doubled (set the id first).
  void SetLife(int32_t value);
};

// A level's bricks in reading order. The records are shared by the lists that hold them.
using BlockList = std::vector<std::shared_ptr<BlockData>>;

}  // namespace game
