/*
 * Takes a brick from level record to pooled object and back. ReadMap narrows a level to the
 * records in play, ShowBlock sets up a pooled object for one of them, and RecycleBlock marks the
 * record broken and returns the object. The record outlives that loan, since the object is hidden
 * and detached to serve another record.
 */
#include "game/board/board_manager.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/res/resource_loader.h"
#include "game/board/block.h"

namespace game {

void BoardManager::Init(std::string layout) {
  reader = MapReader(11);
  layout_ = std::move(layout);
  blockPool = engine::ObjectPool<Block>([this] { return MakeBlock(); },
                                        [](Block& b) { RecycleBlockEvent(b); });
  initialised_ = true;
}

MapReadResult BoardManager::ReadMap(int32_t level) {
  MapReadResult read = reader.loadMap(level);
  bricks = read.blocks;
  if (!read.ok()) return read;
  MapReadResult inPlay;
  bool counts = false;
  for (const std::shared_ptr<BlockData>& b : bricks) {
    // Life 0 with type 0 or 1 is dropped; life 0 with type 2 stays in play as an item but does not
    // count as something to break.
    if (b->life > 0 || b->blockType > 1) inPlay.blocks.push_back(b);
    counts = counts || (b->life > 0 && b->blockType <= 1);
  }
  // Nothing to break means nothing ends the stage: unplayable, not an empty win.
  if (!counts) {
    inPlay.blocks.clear();
    inPlay.error = MapReadError{MapReader::LevelName(level), 0, "no brick to break"};
  }
  return inPlay;
}

Block* BoardManager::MakeBlock() {
  std::string error;
  engine::GameObject* copy = engine::ResourceLoader::Of().Instantiate(layout_, nullptr, &error);
  if (!copy) {
    lastError_ = "brick layout '" + layout_ + "': " + error;
    engine::Log::Error("[BoardManager] ", lastError_);
    return nullptr;
  }
  copy->SetActive(false);
  Block* block = copy->GetComponent<Block>();
  if (!block) block = &copy->AddComponent<Block>();
  if (!block->Bind(&error)) {
    lastError_ = "brick layout '" + layout_ + "': " + error;
    engine::Log::Error("[BoardManager] ", lastError_);
    // A copy that fails Bind already exists in the scene, so without this it would stay there
    // hidden.
    copy->scene().Destroy(*copy);
    return nullptr;
  }
  return block;
}

Block* BoardManager::LocateBlock() {
  if (!initialised_) Init(layout_);
  return blockPool.Take();
}

Block* BoardManager::ShowBlock(const std::shared_ptr<BlockData>& record, engine::GameObject* board,
                               float cell) {
  Block* b = LocateBlock();
  if (!b) return nullptr;
  b->SetBlockData(record);
  b->SetPos(record->posX, record->posY);
  if (board) b->gameObject().SetParent(board);
  b->transform().SetLocalScale({1, 1});
  b->transform().SetSize({cell, cell});
  b->gameObject().SetActive(true);
  b->SetLocalPostion();
  b->SetIntervalLife(record->intervalLife);
  // The record is tied and marked as standing before init, so anything init sets off already finds
  // the brick on the board.
  record->SetBlock(b);
  record->inCreated = true;
  b->init();
  return b;
}

void BoardManager::RecycleBlock(Block& b) {
  if (b.blockData) b.blockData->isDestory = true;
  b.DestoryBlockLogic();
  // The pool's reset hides the object, so a second call finds it inactive and does not give it
  // back twice.
  if (b.gameObject().activeSelf()) blockPool.Give(b);
}

void BoardManager::RecycleBlockEvent(Block& b) {
  b.gameObject().SetActive(false);
  b.gameObject().SetParent(nullptr);
}

}  // namespace game
