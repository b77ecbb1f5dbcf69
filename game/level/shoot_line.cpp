#include "game/level/shoot_line.h"
#include "game/analytics/analyic_logic.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "engine/core/camera.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/events/event_bus.h"
#include "engine/fx/line_renderer.h"
#include "engine/input/input.h"
#include "engine/input/keyboard.h"
#include "engine/physics/physics2d.h"
#include "engine/ui/image.h"
#include "game/data/save_manager.h"
#include "game/level/aim_host.h"
#include "game/level/ball_skin.h"
#include "game/level/level_events.h"
#include "game/level/screen_lookup.h"

namespace game {

namespace {

constexpr double kRadToDeg = 57.29577951308232;
constexpr float kShortest = 0.00001f;
// An aim placed on a bound of the accepted zone counts as inside it, even when float
// rounding of the touch and camera maths puts it a hair outside.
constexpr float kBoundSlack = 1e-3f;
// How far a sweep that meets nothing is drawn (the board is closed, so only a gap does this).
constexpr float kNoHitLength = 20;

// Unsigned angle in degrees between `a` and `b`; 0 when either is (nearly) zero.
float UnsignedAngle(engine::Vec2 a, engine::Vec2 b) {
  double denominator = std::sqrt(static_cast<double>(a.LengthSquared()) * b.LengthSquared());
  if (denominator < 1e-15) return 0;
  double cross = static_cast<double>(a.x) * b.y - static_cast<double>(a.y) * b.x;
  double dot = static_cast<double>(a.x) * b.x + static_cast<double>(a.y) * b.y;
  return static_cast<float>(std::atan2(std::fabs(cross), dot) * kRadToDeg);
}

// The unit vector of `v`, or zero when it is too short to have a direction.
engine::Vec2 UnitOrZero(engine::Vec2 v) {
  return v.Length() <= kShortest ? engine::Vec2{} : v.Normalized();
}

engine::Vec2 Reflect(engine::Vec2 d, engine::Vec2 n) {
  return d - n * (2 * engine::Vec2::Dot(d, n));
}

}  // namespace

void ShootLine::FindWidgets() {
  if (widgetsFound_) return;
  widgetsFound_ = true;
  const char* lineNames[] = {"line1", "line2", "line3", "line4"};
  for (int i = 0; i < 4; ++i) {
    lines_[i] = FindWidgetComponent<engine::LineRenderer>(gameObject(), lineNames[i]);
  }
  const char* ghostNames[] = {"ImgBall", "ImgBall1", "ImgBall2"};
  for (int i = 0; i < 3; ++i) {
    ghosts_[i] = FindWidgetComponent<engine::Image>(gameObject(), ghostNames[i]);
  }
  ballTransform = FindWidget(gameObject(), "BallUI");
}

void ShootLine::Start() {
  FindWidgets();
  if (!gamePanel) gamePanel = FindInScreen<AimHost>(gameObject());
}

void ShootLine::OnDisable() {
  // Hidden mid-drag (a shot, a panel, the end of the level): the next drag starts afresh.
  mousedown = false;
  launch = false;
  keyAiming_ = false;
}

void ShootLine::Update() {
  FindWidgets();
  std::optional<engine::Gesture> gesture = engine().Get<engine::Input>().currentGesture();
  if (!gesture) {
    KeyAim();
    if (launch) Shoot();
    return;
  }
  if (gesture->type == engine::GestureType::TouchStart) {
    mousedown = true;
    keyAiming_ = false;
    destiny = gesture->screenPosition;
  }
  if (mousedown) {
    Track(*gesture);
    Aim();
  }
  if (gesture->type == engine::GestureType::TouchUp && mousedown) Release();
  if (launch) Shoot();
}

void ShootLine::KeyAim() {
  if (mousedown) return;
  const engine::Keyboard& keys = engine().Get<engine::Keyboard>();
  if (keys.presses().empty() || (gamePanel && !gamePanel->TakesKeys())) return;
  // Every press counts: two presses that come within one frame turn the aim twice.
  double turn = 0;
  for (const engine::KeyPress& press : keys.presses()) {
    const double step = press.shift ? kFineKeyStep : kKeyStep;
    if (press.key == engine::Key::Left) turn += step;
    if (press.key == engine::Key::Right) turn -= step;
  }
  const bool turned = keys.Pressed(engine::Key::Left) || keys.Pressed(engine::Key::Right);
  const bool fire = keys.Pressed(engine::Key::Space) || keys.Pressed(engine::Key::Enter);
  if (!turned && !fire) return;
  engine::Vec2 aim = keyAiming_ ? direction : finaldirection;
  if (aim.Length() <= kShortest) aim = {0, 1};
  double degrees = std::atan2(aim.y, aim.x) * kRadToDeg + turn;
  degrees = std::clamp(degrees, double{touchArc}, double{180 - touchArc});
  const double radians = degrees / kRadToDeg;
  const engine::Vec2 launchPoint =
      ballTransform ? ballTransform->transform().position() : engine::Vec2{};
  const engine::Vec2 point = launchPoint + engine::Vec2{static_cast<float>(std::cos(radians)),
                                                        static_cast<float>(std::sin(radians))} *
                                               kKeyReach;
  const engine::Gesture gesture{engine::GestureType::Other,
                                engine().Get<engine::Camera>().WorldToScreen(point), point};
  keyAiming_ = true;
  Track(gesture);
  Aim();
  if (fire) {
    keyAiming_ = false;
    Release();
  }
}

void ShootLine::Track(const engine::Gesture& gesture) {
  auto& camera = engine().Get<engine::Camera>();
  destiny = gesture.screenPosition;
  starPostion = ballTransform ? ballTransform->transform().position() : engine::Vec2{};
  bottom = camera.WorldToScreen(starPostion);
  direction = gesture.worldPoint - starPostion;
  angle = UnsignedAngle(direction, {-1, 0});
  crossZ = direction.y;
}

// Screen pixels run downwards: a finger below the launch point has the larger y.
bool ShootLine::FingerBelowLaunch() const {
  return destiny.y > bottom.y;
}

void ShootLine::Aim() {
  const bool up = crossZ > 0;
  if (up && angle >= touchArc - kBoundSlack && angle <= 180 - touchArc + kBoundSlack) {
    finaldirection = direction;
    lastdestiny = destiny;
    if (gamePanel) {
      gamePanel->ShowCancelGroup();
      gamePanel->ShowCancel();
      gamePanel->HideCancelSelect();
      gamePanel->ShowTooFlat(false);
    }
    DrawNormLine(lastdestiny, direction);
  } else if (up && angle > 0 && angle < 180) {
    // Too flat: the line stays at the last accepted aim, and a sign of its own says why (the
    // cancel sign would say that releasing cancels, which it does not).
    DrawNormLine(lastdestiny, direction);
    if (gamePanel) {
      gamePanel->ShowTooFlat(true);
      gamePanel->HideCancelSelect();
      gamePanel->HideCancel();
    }
  }
  if (FingerBelowLaunch()) {
    if (gamePanel) {
      gamePanel->ShowTooFlat(false);
      gamePanel->ShowCancelSelect();
    }
    ClearLine();
  }
}

void ShootLine::Release() {
  // NOTE: without golden aim the trajectory leaves starPostion at the first contact, which
  // lies above the finger; the release is measured from the launch point itself.
  const engine::Vec2 launchPoint =
      ballTransform ? ballTransform->transform().position() : engine::Vec2{};
  bottom = engine().Get<engine::Camera>().WorldToScreen(launchPoint);
  if (destiny.y < bottom.y && angle > 0 && angle < 180) {  // released above the launch point
    launch = true;
  } else {
    ClearLine();
    AnalyicLogic::logEvent(AnalyicType::cancel_shoot);
  }
  if (gamePanel) {
    gamePanel->ShowTooFlat(false);
    gamePanel->HideCancelGroup();
  }
  mousedown = false;
}

void ShootLine::Shoot() {
  launch = false;
  finaldirection = UnitOrZero(finaldirection);
  ClearLine();
  if (gamePanel) gamePanel->HideCancel();
  // NOTE: with no aim ever accepted there is no direction; a volley along the zero vector
  // would leave every ball standing at the launcher, so nothing is fired and the player
  // aims again.
  if (finaldirection == engine::Vec2{}) return;
  engine::EventBus::Of().Send(ShootStartEvent{finaldirection});
}

void ShootLine::ClearLine() {
  FindWidgets();
  for (engine::LineRenderer* line : lines_) {
    if (line) line->SetPositions({{0, 0}, {0, 0}});
  }
  for (engine::Image* ghost : ghosts_) {
    if (ghost) ghost->gameObject().SetActive(false);
  }
}

void ShootLine::UseDots(bool golden) {
  for (engine::LineRenderer* line : lines_) {
    if (!line) continue;
    line->SetSprite(golden ? goltDot : Dot);
    line->startColor = line->endColor = golden ? goltDotColor : dotColor;
  }
}

ShootLine::Sweep ShootLine::SweepAlong(engine::Vec2 start, engine::Vec2 dir) {
  auto& physics = engine().Get<engine::Physics2D>();
  std::optional<engine::RaycastHit2D> hit = physics.CircleCast(start, cicrle * size, dir);
  if (!hit) return {start + dir * kNoHitLength, {}};
  return {hit->point, hit->normal};
}

ShootLine::Sweep ShootLine::RayHit(engine::Vec2 start, engine::Vec2 end) {
  return SweepAlong(start, UnitOrZero(end - start));
}

void ShootLine::DrawNormLine(engine::Vec2 destinyOnScreen, engine::Vec2 /*unused*/) {
  FindWidgets();
  const bool golden = SaveManager::GetOnAimUse();
  UseDots(golden);
  const engine::Vec2 target = engine().Get<engine::Camera>().ScreenToWorld(destinyOnScreen);
  size = CurrentBallScale();
  const engine::Vec2 from = starPostion;
  const Sweep hit1 = RayHit(from, target);
  const engine::Vec2 d1 = UnitOrZero(hit1.point - from);
  if (golden) {
    DrawGolden(from, hit1, d1);
    return;
  }
  starPostion = hit1.point;
  const engine::Vec2 d2 = UnitOrZero(Reflect(d1, hit1.normal));
  // Segment 1 and ghost 1 only: segments 3 and 4 and the other ghosts are left as they are.
  DrawPath({from, hit1.point, hit1.point + d2 * kStubLength}, 0, {1, -1});
}

void ShootLine::DrawGolden(engine::Vec2 from, const Sweep& hit1, engine::Vec2 d1) {
  const engine::Vec2 d2 = Reflect(d1, hit1.normal);
  const Sweep hit2 = SweepAlong(hit1.point, UnitOrZero(d2));
  const engine::Vec2 d3 = Reflect(d2, hit2.normal);
  const Sweep hit3 = SweepAlong(hit2.point, UnitOrZero(d3));
  const engine::Vec2 d4 = UnitOrZero(Reflect(d3, hit3.normal));
  DrawPath({from, hit1.point, hit2.point, hit3.point, hit3.point + d4 * kStubLength}, 0, {0, 1, 2});
}

// NOTE: a ball lands where it reaches the floor line, so the drawn path ends there: the
// segment that crosses it stops on it, the segments after it shrink to that point and
// their ghost balls hide.
void ShootLine::DrawPath(std::vector<engine::Vec2> points, int firstLine,
                         std::vector<int> ghostAfter) {
  const std::optional<float> floor = FloorLineY();
  bool landed = false;
  for (std::size_t i = 0; i + 1 < points.size(); ++i) {
    engine::Vec2& a = points[i];
    engine::Vec2& b = points[i + 1];
    if (landed) {
      b = a;
    } else if (floor && b.y < *floor && a.y >= *floor) {
      b = a + (b - a) * ((a.y - *floor) / (a.y - b.y));
      b.y = *floor;
      landed = true;
    }
    DrawSegment(firstLine + static_cast<int>(i), a, b);
    const int ghost = i < ghostAfter.size() ? ghostAfter[i] : -1;
    if (ghost < 0) continue;
    if (landed) {
      HideGhost(ghost);
    } else {
      ShowGhost(ghost, b);
    }
  }
}

std::optional<float> ShootLine::FloorLineY() {
  if (!floor_) floor_ = FindWidget(gameObject(), "BottomLand");
  if (!floor_) return std::nullopt;
  const engine::RectTransform& t = floor_->transform();
  return t.TransformPoint({0, t.rect().max().y}).y;
}

void ShootLine::HideGhost(int index) {
  if (ghosts_[index]) ghosts_[index]->gameObject().SetActive(false);
}

void ShootLine::DrawSegment(int index, engine::Vec2 from, engine::Vec2 to) {
  if (lines_[index]) lines_[index]->SetPositions({from, to});
}

void ShootLine::ShowGhost(int index, engine::Vec2 at) {
  engine::Image* ghost = ghosts_[index];
  if (!ghost) return;
  if (ballTransform) {
    if (auto* launcherImage = ballTransform->GetComponent<engine::Image>()) {
      ghost->SetSprite(launcherImage->sprite());
    }
  }
  ghost->gameObject().SetActive(true);
  ghost->transform().SetPosition(at);
}

}  // namespace game
