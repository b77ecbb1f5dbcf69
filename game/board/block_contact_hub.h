#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/engine_system.h"
#include "engine/core/rect_grid.h"
#include "engine/core/rect_transform.h"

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
//
// A brick is called only when one of the contact's points lies in its trigger box, which is
// all a brick does with a contact; the boxes are kept in one flat list beside the bricks and
// taken again whenever a transform or a brick's hit shape changed since they were taken. A
// full board is looked up through a grid over the boxes, so a contact tests the few bricks
// around its points instead of all of them; the bricks are still called in the list's order.
class BlockContactHub : public engine::EngineSystem {
 public:
  explicit BlockContactHub(engine::Engine& engine);
  ~BlockContactHub() override;

  void Add(Block& block);
  void Remove(Block& block);
  void Dispatch(OnCollisionEnterEvent& e);
  std::size_t size() const;

 private:
  struct Entry {
    Block* brick;
    const engine::RectTransform* transform;
    std::uint64_t worldVersion;  // of `transform` when the box was taken
    engine::Rect box;
    bool hittable;
  };
  bool BoxesStale() const;
  void TakeBoxes();
  // The first brick from `from` on (and before `end`) whose box holds one of the contact's
  // points; `end` when none.
  std::size_t NextHit(const OnCollisionEnterEvent& e, std::size_t from, std::size_t end);

  engine::EventBus* bus_;
  std::vector<Entry> bricks_;
  std::uint64_t transformsAt_ = 0, shapesAt_ = 0;
  bool boxesTaken_ = false;
  bool gridStale_ = true;
  engine::RectGrid grid_;
  std::vector<engine::Rect> gridBoxes_;
  std::vector<std::uint8_t> gridUse_;
  std::vector<std::uint32_t> candidates_;
  int dispatching_ = 0;
  bool holes_ = false;
};

}  // namespace game
