#pragma once

#include "engine/core/handle.h"
#include "engine/core/vec2.h"
#include "engine/tween/tween.h"
#include "game/board/board_ball.h"

namespace engine {
class CircleCollider2D;
class GameObject;
class Image;
class Rigidbody2D;
}  // namespace engine

namespace game {

// One ball of a volley. The launcher takes it from the level's pool, gives it a skill id and
// a direction; physics moves it until the floor catches it. It reports every collision to the
// bricks, its landing and its end, draws its skin, and pushes on a ball that stops climbing or
// (at double speed) flies almost straight along an axis. A ball left without any velocity is
// sent on straight up at its speed.
//
// The object (layout "ball") carries an Image, a CircleCollider2D, a bouncing Rigidbody2D, this
// component and the children "Trail" and "Efx".
class Ball : public BoardBall {
 public:
  static constexpr int speed = 10;          // launch speed, world units a second
  static constexpr int kCheckFrames = 60;   // the unsticking rules act every 60th frame
  static constexpr float kFastSpeed = 20;   // speed of the double-speed direction reset
  static constexpr float kFastAngle = -20;  // and its direction, degrees from the x axis

  // Prepares a ball taken from the pool: collider on, unit scale, shown, skill id, skin. A
  // reused ball carries nothing over from its last volley (no glide, no frozen speed).
  void init(int ballId);
  // Velocity = direction × speed; the ball is flying.
  void launchBall(engine::Vec2 direction);
  // The floor caught the ball: it stops and reports BallArrivedEvent. Ignored for a ball that
  // is not flying.
  void Arrived();
  // Velocity zero, not flying, collider off.
  void StopBallMove();
  // Glides to `target` (world) over 0.2 s, then Recycle(). A glide replaces any glide running.
  // A ball caught below the target's height (deep in the floor) first comes up to it, so it
  // glides along the floor line.
  void MoveToPostion(engine::Vec2 target);
  // Waits 0.2 s, glides to `target` over 0.4 s, then Recycle() (the recall).
  void MoveToTargetPostion(engine::Vec2 target);
  // Reports BallRecycleEvent: the ball is done for this volley.
  void Recycle();
  // Freeze: keeps the velocity in `ballSpeed` and stands still. Freezing a frozen ball changes
  // nothing: it keeps the velocity it had when it was first frozen.
  void StopBall();
  // Resume: gives back the frozen velocity, unless it was zero. Does nothing to a ball that is
  // not frozen.
  void MoveBall();
  bool isFrozen() const { return frozen_; }
  // Throws the ball up at a random slant, 60 to 119 degrees, at launch speed.
  void Scattering() override;
  // Redraws the ball from the skin in use.
  void InitBallSkin();
  void ClearTrail();
  void ClearEfx();

  int ballId = 0;
  bool ballMoving = false;
  int waitingTime = 0;     // frames counted while moving; runs on across volleys
  engine::Vec2 ballSpeed;  // the velocity kept while frozen

  engine::Rigidbody2D* body() const { return _rigidbody; }
  engine::CircleCollider2D* collider() const { return _collider; }
  engine::Vec2 velocity() const;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;

 private:
  void TakeParts();
  void KillGlide();
  void ShowSkillGlow(bool skill);
  void SpendSkill();

  engine::CircleCollider2D* _collider = nullptr;
  engine::Rigidbody2D* _rigidbody = nullptr;
  engine::Image* image_ = nullptr;
  engine::GameObject* Trail = nullptr;
  engine::GameObject* Efx = nullptr;
  engine::TweenRef glide_;
  bool frozen_ = false;
};

}  // namespace game
