#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

// Registers the level's component types for layout files, with their fields:
//   Ball         radius (number, local units; default 13.44, a 0.07 world-unit ball on the
//                reference canvas): adds the ball's CircleCollider2D and bouncing Rigidbody2D
//                when the object has none
//   BallGroup    (none)
//   ShootLine    dot, goldDot (sprite names of the two dot patterns)
//   BottomLand   size [w, h] (local units; default: the object's rect): adds the floor's
//                trigger box when the object has no collider
//   BottomGroup  (none)
//   BtnBottom    id (3 remove row, 4 earthquake, 5 extra balls)
void RegisterLevelComponents(engine::ComponentRegistry& registry);

}  // namespace game
