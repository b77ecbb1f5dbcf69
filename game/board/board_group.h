#pragma once

#include <memory>

#include "engine/core/component.h"
#include "game/board/block_data.h"

namespace game {

class BoardHost;
struct OnBlockBreakEvent;

// The board view on the board object of the level screen: parent of every placed brick and
// owner of the composite collider their solid shapes join. It holds the level's brick records,
// turns every break into score and announces the win when the last counting brick is gone.
class BoardGroup : public engine::Component {
 public:
  // The level controller's own list, shared (not copied) so both see the same records.
  std::shared_ptr<BlockList> blocks = std::make_shared<BlockList>();
  // The level screen; found among the components of the board's ancestors when the board
  // starts, unless set before.
  BoardHost* panelGame = nullptr;

  void SetBlocks(std::shared_ptr<BlockList> list) {
    blocks = list ? std::move(list) : std::make_shared<BlockList>();
  }
  void SetHost(BoardHost* host) { panelGame = host; }

  void OnBlockBreak(OnBlockBreakEvent& breaked);
  // No counting brick (blockType below 2) is left unbroken, in sight or not.
  bool AllBreaked() const;
  // No counting brick stands on the board.
  bool AllShowBreaked() const;

  void Start() override;
  void OnDestroy() override;

 private:
  bool registered_ = false;
};

}  // namespace game
