#include "game/board/logica16.h"
#include "game/board/board_manager.h"

#include <algorithm>

#include <memory>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/rect_transform.h"
#include "engine/events/event_bus.h"
#include "engine/tween/sequence.h"
#include "engine/tween/tween_manager.h"
#include "game/board/block.h"
#include "game/board/board_events.h"
#include "game/board/board_host.h"
#include "game/board/board_manager.h"
#include "game/board/logica_kit.h"
#include "game/board/particle_manager.h"

namespace game {

namespace {

// The right to move a brick object on behalf of the brick it showed: it holds while the
// object exists and still shows that brick's record (or none). Once the pool has handed the
// object to another brick, the lease is void.
struct BrickLease {
  engine::Handle<Block> block;
  std::shared_ptr<BlockData> record;

  Block* Get() const {
    Block* b = block.Get();
    if (!b) return nullptr;
    if (b->blockData && b->blockData != record) return nullptr;
    return b;
  }
};

enum class Axis { X, Y };

// A slide of one world axis of the leased object, checked on every step.
engine::Tween Slide(BrickLease lease, Axis axis, float from, float to) {
  return engine::TweenManager::Of().Float(from, to, Logica16::kSlideSeconds,
                                          [lease, axis](float v) {
                                            Block* b = lease.Get();
                                            if (!b) return;
                                            engine::Vec2 p = b->transform().position();
                                            (axis == Axis::X ? p.x : p.y) = v;
                                            b->transform().SetPosition(p);
                                          });
}

// Where collected balls fly to; the brick's own place when the board has no level screen.
engine::Vec2 CounterOr(const BoardHost* screen, engine::Vec2 fallback) {
  return screen ? screen->BallCounterPosition() : fallback;
}

// Adds the ball and closes the record once the slide has arrived. The ball counts as on its way
// from the moment the slide begins.
std::function<void()> Arrival(std::shared_ptr<BlockData> record) {
  BoardManager::Instance().ballsOnTheirWay += 1;
  return [record] {
    int& onTheirWay = BoardManager::Instance().ballsOnTheirWay;
    onTheirWay = std::max(0, onTheirWay - 1);
    engine::EventBus::Of().Send(OnAddBallEvent{1});
    if (record) record->isDestory = true;
  };
}

}  // namespace

void Logica16::Initialize(int32_t type) {
  Logica::Initialize(type);
  if (!block || !block->EfxGroup) return;
  _particleManager->PlayParticle("efx_ui_bufflight", &block->EfxGroup->gameObject(), {0, 0}, 1,
                                 ParticleManager::kBoardOrder, false);
}

void Logica16::OnTrigger(engine::GameObject& other) {
  if (isAttected || !block || !LogicaKit::BallOf(other)) return;
  isAttected = true;
  MoveToButtom();
}

bool Logica16::OnCollision(int32_t /*life*/) {
  return false;
}

void Logica16::OnFinish() {
  if (!block) return;
  // Read before the default end of turn gives a used item back to the pool.
  const bool used = isAttected;
  const engine::Vec2 at = block->transform().position();
  const engine::Vec2 counter = CounterOr(host(), at);
  Logica::OnFinish();
  if (used) MoveToBallSkin(at, counter);
}

void Logica16::OnBreaked(engine::GameObject* /*collision*/) {
  if (!block) return;
  // Read before the default break takes the brick off the board.
  const bool used = isAttected;
  const engine::Vec2 at = block->transform().position();
  const engine::Vec2 counter = CounterOr(host(), at);
  DefaultBreak();
  if (used || ballSent_) return;
  isAttected = true;
  ballSent_ = true;
  BrickLease lease{block, blockData};
  engine::TweenManager::Of()
      .NewSequence()
      .Append(Slide(lease, Axis::Y, at.y, counter.y))
      .Append(Slide(lease, Axis::X, at.x, counter.x))
      .AppendCallback(Arrival(blockData));
}

void Logica16::MoveToButtom() {
  block->DisableCollder();
  const engine::Vec2 at = block->transform().position();
  Slide(BrickLease{block, blockData}, Axis::Y, at.y, CounterOr(host(), at).y);
}

void Logica16::MoveToBallSkin(engine::Vec2 from, engine::Vec2 counter) {
  if (ballSent_) return;
  ballSent_ = true;
  engine::TweenManager::Of()
      .NewSequence()
      .Append(Slide(BrickLease{block, blockData}, Axis::X, from.x, counter.x))
      .AppendCallback(Arrival(blockData));
}

}  // namespace game
