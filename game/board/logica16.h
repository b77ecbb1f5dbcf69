#pragma once

#include "engine/core/vec2.h"
#include "game/board/logica.h"

namespace game {

// The extra-ball item: the first ball through it takes it; it drops to the ball counter's
// height, and after the turn it slides to the counter and adds one ball. One that no ball
// took and that reaches the bottom adds its ball all the same. Either way exactly one ball.
//
// The slide outlives the brick: the item goes back to the pool at the end of its turn, while
// the slide still runs. The slide therefore holds a lease on the brick object (its handle and
// the record it showed), checked on every step, and never moves an object the pool has since
// handed to another brick; the ball is added on arrival whatever became of the object.
class Logica16 : public Logica {
 public:
  static constexpr float kSlideSeconds = 0.5f;

  void Initialize(int32_t type) override;
  void OnTrigger(engine::GameObject& other) override;
  bool OnCollision(int32_t life) override;
  void OnFinish() override;
  void OnBreaked(engine::GameObject* collision) override;

 private:
  // Drops the item to the ball counter's height (it takes no more balls on the way).
  void MoveToButtom();
  // Slides it from world position `from` to the counter `counter`, then adds the ball.
  void MoveToBallSkin(engine::Vec2 from, engine::Vec2 counter);

  bool ballSent_ = false;  // the arrival that adds the ball is on its way
};

}  // namespace game
