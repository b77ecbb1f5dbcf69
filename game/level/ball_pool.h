#pragma once

#include "engine/res/object_pool.h"
#include "game/level/ball.h"

namespace engine {
class GameObject;
}

namespace game {

using BallPool = engine::ObjectPool<Ball>;

// The level's ball pool, empty at first. Its factory copies the layout "ball" under `parent`
// (the scene root when null) and returns the copy's Ball; a layout that is missing or has no
// Ball gives no ball and one error line naming it. Giving a ball back hides it (RecycleBall).
BallPool MakeBallPool(engine::GameObject* parent = nullptr);

// The pool's reset step: the ball's object is hidden.
void RecycleBall(Ball& ball);

}  // namespace game
