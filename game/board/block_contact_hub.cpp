#include "game/board/block_contact_hub.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/events/event_bus.h"
#include "game/board/block.h"
#include "game/board/board_events.h"

namespace game {

namespace {
// Below this many bricks a loop over the boxes is as quick as the grid.
constexpr std::size_t kGridFrom = 24;
}  // namespace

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
  gridStale_ = true;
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
  gridStale_ = true;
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
    const engine::Rect was = e.box;
    const bool wasHittable = e.hittable;
    e.hittable = e.brick->HitBox(e.box);
    e.worldVersion = version;
    if (e.hittable != wasHittable || (e.hittable && e.box != was)) gridStale_ = true;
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
  for (std::size_t i = NextHit(e, 0, n); i < n; i = NextHit(e, i + 1, n)) {
    bricks_[i].brick->CollisionEnterEvent(e);
    // The hit may have moved or reshaped bricks (or anything else): take the boxes again.
    if (BoxesStale()) TakeBoxes();
  }
  if (--dispatching_ == 0 && holes_) {
    bricks_.erase(std::remove_if(bricks_.begin(), bricks_.end(),
                                 [](const Entry& x) { return x.brick == nullptr; }),
                  bricks_.end());
    holes_ = false;
    gridStale_ = true;
  }
}

std::size_t BlockContactHub::NextHit(const OnCollisionEnterEvent& e, std::size_t from,
                                     std::size_t end) {
  auto hits = [&](const Entry& entry) {
    return entry.brick && entry.hittable &&
           std::any_of(e.contacts.begin(), e.contacts.end(),
                       [&](const auto& c) { return entry.box.Contains(c.point); });
  };
  if (bricks_.size() < kGridFrom) {
    for (std::size_t i = from; i < end; ++i) {
      if (hits(bricks_[i])) return i;
    }
    return end;
  }
  if (gridStale_) {
    gridBoxes_.resize(bricks_.size());
    gridUse_.resize(bricks_.size());
    for (std::size_t i = 0; i < bricks_.size(); ++i) {
      gridBoxes_[i] = bricks_[i].box;
      gridUse_[i] = bricks_[i].brick && bricks_[i].hittable;
    }
    grid_.Build(gridBoxes_, gridUse_);
    gridStale_ = false;
  }
  std::size_t best = end;
  if (grid_.empty()) {
    // Boxes too far apart for a grid: every one is tested.
    for (std::size_t i = from; i < end && best == end; ++i) {
      if (hits(bricks_[i])) best = i;
    }
    return best;
  }
  candidates_.clear();
  for (const auto& c : e.contacts) grid_.Candidates(c.point, candidates_);
  for (std::uint32_t i : candidates_) {
    if (i >= from && i < best && i < bricks_.size() && hits(bricks_[i])) best = i;
  }
  return best;
}

std::size_t BlockContactHub::size() const {
  return static_cast<std::size_t>(
      std::count_if(bricks_.begin(), bricks_.end(), [](const Entry& e) { return e.brick; }));
}

}  // namespace game
