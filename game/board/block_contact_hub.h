#pragma once

#include <vector>

#include "engine/core/engine_system.h"

namespace engine {
class Engine;
class EventBus;
}  // namespace engine

namespace game {

class Block;
struct OnCollisionEnterEvent;

// Hands every ball contact to the bricks on the board. Each contact reaches every brick, many
// times a second, so the bricks on the board are held in one list behind a single handler on
// the bus instead of one handler each. Bricks join while they show a brick (Block::init) and
// leave when they go back to the pool; a brick that leaves while a contact is being handed
// round is not called after it left, one that joins then is not called for it.
class BlockContactHub : public engine::EngineSystem {
 public:
  explicit BlockContactHub(engine::Engine& engine);
  ~BlockContactHub() override;

  void Add(Block& block);
  void Remove(Block& block);
  void Dispatch(OnCollisionEnterEvent& e);
  std::size_t size() const;

 private:
  engine::EventBus* bus_;
  std::vector<Block*> bricks_;
  int dispatching_ = 0;
  bool holes_ = false;
};

}  // namespace game
