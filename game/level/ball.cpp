#include "game/level/ball.h"

#include <cmath>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/events/event_bus.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/res/resource_loader.h"
#include "engine/tween/sequence.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/image.h"
#include "game/board/board_group.h"
#include "game/data/save_manager.h"
#include "game/data/template_manager.h"
#include "game/level/ball_skin.h"
#include "game/level/level_effects.h"
#include "game/level/level_events.h"

namespace game {

namespace {

constexpr float kRadToDeg = 57.29577951308232f;
constexpr float kGlideSeconds = 0.2f;
constexpr float kRecallWaitSeconds = 0.2f;
constexpr float kRecallGlideSeconds = 0.4f;
constexpr float kSkillGlowScale = 40;
constexpr int kSkillGlowOrder = 100;

// Unsigned angle in degrees between two vectors; 0 when either is (nearly) zero.
float UnsignedAngle(engine::Vec2 a, engine::Vec2 b) {
  double denominator = std::sqrt(static_cast<double>(a.LengthSquared()) * b.LengthSquared());
  if (denominator < 1e-15) return 0;
  double cosine = engine::Vec2::Dot(a, b) / denominator;
  cosine = cosine < -1 ? -1 : (cosine > 1 ? 1 : cosine);
  return static_cast<float>(std::acos(cosine) * kRadToDeg);
}

bool AlongAxis(float angle) {
  return angle < 3 || angle > 177;
}

}  // namespace

void Ball::Awake() {
  TakeParts();
  engine::EventBus::Of().Register<OnBallSkinEvent>(this, [this](OnBallSkinEvent&) {
    // A ball waiting in the pool is redrawn when it is taken; frozen balls (hidden with the
    // launcher) are redrawn now, so they come back in the new skin.
    if (gameObject().activeSelf()) InitBallSkin();
  });
}

void Ball::OnDestroy() {
  engine::EventBus::Of().UnregisterAll(this);
}

void Ball::TakeParts() {
  if (!_collider) _collider = gameObject().GetComponent<engine::CircleCollider2D>();
  if (!_rigidbody) _rigidbody = gameObject().GetComponent<engine::Rigidbody2D>();
  if (!image_) image_ = gameObject().GetComponent<engine::Image>();
  if (!Trail) Trail = gameObject().FindChild("Trail");
  if (!Efx) Efx = gameObject().FindChild("Efx");
}

engine::Vec2 Ball::velocity() const {
  return _rigidbody ? _rigidbody->velocity() : engine::Vec2{};
}

void Ball::init(int id) {
  TakeParts();
  KillGlide();
  ballMoving = false;
  ballSpeed = {};
  frozen_ = false;
  if (_rigidbody) _rigidbody->SetVelocity({});
  if (_collider) _collider->SetEnabled(true);
  transform().SetLocalScale({1, 1});
  gameObject().SetActive(true);
  ballId = id;
  InitBallSkin();
}

void Ball::launchBall(engine::Vec2 direction) {
  if (_rigidbody) _rigidbody->SetVelocity(direction * static_cast<float>(speed));
  ballMoving = true;
}

void Ball::Arrived() {
  if (!ballMoving) return;
  StopBallMove();
  BallArrivedEvent arrived{this};
  engine::EventBus::Of().Send(arrived);
}

void Ball::StopBallMove() {
  if (_rigidbody) _rigidbody->SetVelocity({});
  ballMoving = false;
  if (_collider) _collider->SetEnabled(false);
}

void Ball::KillGlide() {
  glide_.Kill();
  glide_ = {};
}

void Ball::MoveToPostion(engine::Vec2 target) {
  KillGlide();
  // The floor catches a ball some way inside it; the glide home runs along its top.
  const engine::Vec2 at = transform().position();
  if (at.y < target.y) transform().SetPosition({at.x, target.y});
  glide_ = engine::MoveTo(transform(), target, kGlideSeconds).OnComplete([this] { Recycle(); });
}

void Ball::MoveToTargetPostion(engine::Vec2 target) {
  KillGlide();
  engine::Sequence recall = engine::TweenManager::Of().NewSequence();
  recall.AppendInterval(kRecallWaitSeconds)
      .Append(engine::MoveTo(transform(), target, kRecallGlideSeconds))
      .SetTarget(engine::Handle<engine::Object>(&gameObject()))
      .OnComplete([this] { Recycle(); });
  glide_ = recall;
}

void Ball::Recycle() {
  glide_ = {};
  BallRecycleEvent recycled{this};
  engine::EventBus::Of().Send(recycled);
}

void Ball::StopBall() {
  // NOTE: panels stack over the level; only the first freeze holds the flying velocity, a
  // second one would keep the zero of the first.
  if (frozen_) return;
  frozen_ = true;
  ballSpeed = velocity();
  if (_rigidbody) _rigidbody->SetVelocity({});
}

void Ball::MoveBall() {
  if (!frozen_) return;
  frozen_ = false;
  if (ballSpeed.LengthSquared() < 1e-10f) return;
  if (_rigidbody) _rigidbody->SetVelocity(ballSpeed);
}

void Ball::Scattering() {
  const float theta = static_cast<float>(engine().random().Range(60, 120)) / kRadToDeg;
  if (_rigidbody) {
    _rigidbody->SetVelocity(engine::Vec2{-std::cos(theta), std::sin(theta)} *
                            static_cast<float>(speed));
  }
}

void Ball::InitBallSkin() {
  TakeParts();
  ClearTrail();
  ClearEfx();
  const BallTemplate* skin = CurrentBallTemplate();
  if (skin) {
    if (image_) image_->SetSprite(skin->img);
    if (Trail) {
      auto* trail =
          engine::ResourceLoader::Of().InstantiateEffect("efx_trail_" + skin->name, Trail);
      if (trail) {
        trail->transform().SetLocalPosition({0, 0});
        trail->transform().SetLocalScale({1, 1});
      }
    }
    transform().SetLocalScale({skin->ballScale, skin->ballScale});
  }
  ShowSkillGlow(ballId > 0);
}

void Ball::ShowSkillGlow(bool skill) {
  if (image_) image_->SetEnabled(!skill);
  if (skill && Efx)
    PlayLevelEffect("eff_skill_icon_power", *Efx, {0, 0}, kSkillGlowScale, kSkillGlowOrder);
}

void Ball::ClearTrail() {
  if (Trail) DestroyChildren(*Trail);
}

void Ball::ClearEfx() {
  if (Efx) DestroyChildren(*Efx);
}

void Ball::SpendSkill() {
  ballId = 0;
  ClearEfx();
  if (image_) image_->SetEnabled(true);
}

void Ball::OnCollisionEnter2D(const engine::Collision2D& collision) {
  OnCollisionEnterEvent hit;
  hit.contacts = collision.contacts;
  hit.life = 1;
  hit.ballId = ballId;
  engine::EventBus::Of().Send(hit);
  // The solid bricks are one composite collider on the board, so any brick reports the board:
  // a skill ball spends its skill on the first brick it touches, and only there.
  if (collision.gameObject && collision.gameObject->GetComponent<BoardGroup>()) SpendSkill();
}

void Ball::Update() {
  if (!ballMoving || !_rigidbody) return;
  ++waitingTime;
  if (waitingTime % kCheckFrames != 0) return;
  if (frozen_) return;
  if (_rigidbody->velocity().LengthSquared() < 1e-10f) {
    // No velocity at all: a push would leave the ball crawling at a sixth of a unit a second
    // (and the kept speed at that), so it goes on straight up at its own speed.
    _rigidbody->SetVelocity({0, static_cast<float>(speed)});
  } else if (std::fabs(_rigidbody->velocity().y) <= 0.000001f) {
    _rigidbody->AddForce({0, 10});
  }
  if (engine().time().timeScale() != 2) return;
  const engine::Vec2 reset = engine::Vec2{kFastSpeed, 0}.Rotated(kFastAngle);
  if (AlongAxis(UnsignedAngle(_rigidbody->velocity(), {1, 0}))) _rigidbody->SetVelocity(reset);
  if (AlongAxis(UnsignedAngle(_rigidbody->velocity(), {0, 1}))) _rigidbody->SetVelocity(reset);
}

}  // namespace game
