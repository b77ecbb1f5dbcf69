#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/vec2.h"
#include "game/board/block_data.h"

namespace engine {
class GameObject;
}

namespace game {

class Block;
class BoardHost;
class BoardManager;
class ParticleManager;

// The behaviour of a brick: what a hit, a break, a ball passing through and the end of a turn
// mean for it. The base class is the ordinary numbered brick; the behaviours of the special
// bricks and items derive from it and override the hooks they change.
//
// A behaviour lives exactly while its brick stands on the board: Block::init adds the one its
// id chooses (MakeLogica) and giving the brick back to the pool destroys it, so every field
// starts fresh for each brick.
class Logica : public engine::Component {
 public:
  Block* block = nullptr;   // the brick on the same object
  bool isAttected = false;  // an item used this turn
  BoardManager* _boardManager = nullptr;
  ParticleManager* _particleManager = nullptr;
  std::shared_ptr<BlockData> blockData;  // linked by Initialize (not by every behaviour)

  // Finds the brick and the two managers. Block::init calls it right after adding the
  // behaviour, so the links are there even while the object is still hidden; Awake calls it
  // again harmlessly.
  void Bind(Block& owner);
  void Awake() override;

  // Hooks, in the order the brick uses them.
  // Called once by the brick's shape setter with the brick's id (twice for ids 29 and 30).
  virtual void Initialize(int32_t type);
  // The brick breaks. `collision` is always null.
  virtual void OnBreaked(engine::GameObject* collision);
  // A collider (usually a ball) entered one of the brick's triggers; `other` is its object.
  virtual void OnTrigger(engine::GameObject& other);
  // The brick takes a hit of `life` points; true when its life is gone.
  virtual bool OnCollision(int32_t life);
  // The turn has ended (called by the level controller before the brick moves).
  virtual void OnFinish();
  // Turns the brick into another state; nothing by default.
  virtual void ChangeType(int32_t type);

  bool GetAttected() const { return isAttected; }
  void SetAttected(bool on) { isAttected = on; }
  // Destroys every child of the brick's effect container.
  void DestorAllCreater();

  // The level screen that holds the brick's board, or null when the brick is not on a board
  // with a host (tests, the board showcase).
  BoardHost* host() const;
  // Copies effect layout `layout` into the brick's effect container at the brick's own
  // position, scale 1. Null (and a log line naming the layout) when the layout is missing.
  engine::GameObject* AttachEfx(std::string_view layout);

 protected:
  // The default break: floating score, the brick back to the pool, OnBlockBreakEvent.
  void DefaultBreak();
};

// The behaviour for brick id `id`, from the behaviour table (logica_table.cpp); ids the table
// does not name get the plain brick's.
std::unique_ptr<Logica> MakeLogica(int32_t id);

}  // namespace game
