#include "game/board/block_contact_hub.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/events/event_bus.h"
#include "game/board/block.h"
#include "game/board/board_events.h"

namespace game {

BlockContactHub::BlockContactHub(engine::Engine& engine) : bus_(&engine.Get<engine::EventBus>()) {
  bus_->Register<OnCollisionEnterEvent>(this, [this](OnCollisionEnterEvent& e) { Dispatch(e); });
}

// The bus was made before this hub, so it is still there.
BlockContactHub::~BlockContactHub() {
  bus_->UnregisterAll(this);
}

void BlockContactHub::Add(Block& block) {
  bricks_.push_back(&block);
}

void BlockContactHub::Remove(Block& block) {
  auto it = std::find(bricks_.begin(), bricks_.end(), &block);
  if (it == bricks_.end()) return;
  if (dispatching_ > 0) {
    *it = nullptr;
    holes_ = true;
  } else {
    bricks_.erase(it);
  }
}

void BlockContactHub::Dispatch(OnCollisionEnterEvent& e) {
  ++dispatching_;
  const std::size_t n = bricks_.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (Block* b = bricks_[i]) b->CollisionEnterEvent(e);
  }
  if (--dispatching_ == 0 && holes_) {
    bricks_.erase(std::remove(bricks_.begin(), bricks_.end(), nullptr), bricks_.end());
    holes_ = false;
  }
}

std::size_t BlockContactHub::size() const {
  return static_cast<std::size_t>(
      std::count_if(bricks_.begin(), bricks_.end(), [](Block* b) { return b; }));
}

}  // namespace game
