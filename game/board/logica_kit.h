#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/core/vec2.h"

namespace engine {
class GameObject;
}

namespace game {

class Block;
class BoardBall;

// Small pieces that several brick behaviours share.
struct LogicaKit {
  // The ball on `other`, or null when something else entered an item.
  static BoardBall* BallOf(engine::GameObject& other);

  // Shows the arms of a cross effect copied from `layout`: children 0 and 1 are the
  // horizontal arms, 2 and 3 the vertical ones. False, with an error line naming the layout,
  // when `efx` is null or has fewer than four children.
  static bool ShowArms(engine::GameObject* efx, std::string_view layout, bool horizontal,
                       bool vertical);

  // Plays sound `name` once.
  static void PlaySound(const char* name);

  // The brick's cell as its record has it; the brick's own copy when it has no record.
  static int32_t CellX(const Block& block);
  static int32_t CellY(const Block& block);

  // World position of the brick's life number (the brick's centre when it has none).
  static engine::Vec2 LifeNumberPosition(const Block& block);

  // Runs `undo` once, when the brick goes back to the pool (or its effects are cleared), so
  // that a tweak a behaviour makes to one of the brick's own widgets does not outlive the
  // brick on the pooled object. Works through a marker in the brick's effect container, whose
  // children are hidden the moment the brick is given back.
  static void UndoOnGiveBack(Block& block, std::function<void()> undo);
};

}  // namespace game
