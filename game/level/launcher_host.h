#pragma once

#include "engine/res/object_pool.h"

namespace game {

class Ball;

// What the launcher needs of the level controller: the ball pool of the level and the count
// of balls back from the current volley, which the controller keeps. The level controller
// implements it; the launcher finds it in its screen (or is given it), so the launcher never
// includes the controller.
class LauncherHost {
 public:
  virtual ~LauncherHost() = default;

  // Source of every ball of the level; giving a ball back hides it.
  virtual engine::ObjectPool<Ball>& GetBallPool() = 0;
  // A volley starts: no ball of it is back yet.
  virtual void ResetArrivals() = 0;
  // One more ball of the volley is back; returns how many are back now.
  virtual int AddArrival() = 0;
};

}  // namespace game
