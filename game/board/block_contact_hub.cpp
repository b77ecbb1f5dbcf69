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
  bricks_.push_back({&block, &block.transform(), 0, {}, false});
  boxesTaken_ = false;
}

void BlockContactHub::Remove(Block& block) {
  auto it = std::find_if(bricks_.begin(), bricks_.end(),
                         [&](const Entry& e) { return e.brick == &block; });
  if (it == bricks_.end()) return;
  if (dispatching_ > 0) {
    it->brick = nullptr;
    holes_ = true;
  } else {
    bricks_.erase(it);
  }
}

bool BlockContactHub::BoxesStale() const {
  return !boxesTaken_ || transformsAt_ != engine::RectTransform::changeCount() ||
         shapesAt_ != Block::sHitShapeChanges;
}

void BlockContactHub::TakeBoxes() {
  // After a move only the bricks that moved take their box again; a changed hit shape or a
  // brick that joined has them all taken.
  const bool all = !boxesTaken_ || shapesAt_ != Block::sHitShapeChanges;
  for (Entry& e : bricks_) {
    if (!e.brick) continue;
    const std::uint64_t version = e.transform->worldVersion();
    if (!all && version == e.worldVersion) continue;
    e.hittable = e.brick->HitBox(e.box);
    e.worldVersion = version;
  }
  transformsAt_ = engine::RectTransform::changeCount();
  shapesAt_ = Block::sHitShapeChanges;
  boxesTaken_ = true;
}

void BlockContactHub::Dispatch(OnCollisionEnterEvent& e) {
  // Only the two kinds of ball hit bricks.
  if (e.ballId != 0 && e.ballId != 1) return;
  ++dispatching_;
  if (BoxesStale()) TakeBoxes();
  const std::size_t n = bricks_.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Entry& entry = bricks_[i];
    if (!entry.brick || !entry.hittable) continue;
    const bool inside = std::any_of(e.contacts.begin(), e.contacts.end(),
                                    [&](const auto& c) { return entry.box.Contains(c.point); });
    if (!inside) continue;
    entry.brick->CollisionEnterEvent(e);
    // The hit may have moved or reshaped bricks (or anything else): take the boxes again.
    if (BoxesStale()) TakeBoxes();
  }
  if (--dispatching_ == 0 && holes_) {
    bricks_.erase(std::remove_if(bricks_.begin(), bricks_.end(),
                                 [](const Entry& x) { return x.brick == nullptr; }),
                  bricks_.end());
    holes_ = false;
  }
}

std::size_t BlockContactHub::size() const {
  return static_cast<std::size_t>(
      std::count_if(bricks_.begin(), bricks_.end(), [](const Entry& e) { return e.brick; }));
}

}  // namespace game
