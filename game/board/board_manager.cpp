#include "game/board/board_manager.h"

namespace game {

void BoardManager::Init() { reader = MapReader(11); }

MapReadResult BoardManager::ReadMap(int32_t level) {
  MapReadResult read = reader.loadMap(level);
  bricks = read.blocks;
  if (!read.ok()) return read;
  MapReadResult inPlay;
  for (const std::shared_ptr<BlockData>& b : bricks) {
    if (b->life > 0 || b->blockType > 1) inPlay.blocks.push_back(b);
  }
  return inPlay;
}

}  // namespace game
