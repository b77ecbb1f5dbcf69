#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/vec2.h"

namespace engine {
class GameObject;
class Image;
class LineRenderer;
struct Gesture;
}  // namespace engine

namespace game {

class AimHost;

// The aim line: turns a drag into a volley. While the player drags it draws the trajectory
// from the launch point towards the finger with its first bounce (three bounces and ghost
// balls under golden aim), refuses aims flatter than 5 degrees, cancels when the finger goes
// below the launch point, and on release sends ShootStartEvent along the last accepted aim.
// Its per-frame step runs while its object is shown (the controller shows it between
// volleys).
//
// Keys aim too: Left and Right turn the aim by kKeyStep degrees (kFineKeyStep with Shift held),
// Space or Enter fires. A key moves a point along the aim the way a finger would move, through
// the same tracking, drawing and release as a drag; the first key starts from the last
// volley's direction (straight up before any). Keys count only while the host takes them.
//
// Widgets, found by name (below the aim line first, then in its screen): line1 ... line4
// (LineRenderer), ImgBall, ImgBall1, ImgBall2 (ghost balls), BallUI (the launch point),
// BottomLand (the floor: the predicted path ends on its top edge).
class ShootLine : public engine::Component {
 public:
  static constexpr float touchArc = 5;         // least angle between an aim and the horizontal
  static constexpr float cicrle = 0.07f;       // base radius of the swept circle, world units
  static constexpr float kStubLength = 3;      // the last segment: the direction after a bounce
  static constexpr float kKeyStep = 2;         // degrees per arrow press
  static constexpr float kFineKeyStep = 0.5f;  // degrees per arrow press with Shift
  static constexpr float kKeyReach = 4;        // world units from the launch point to the key aim

  // The level screen's cancel sign; found in the screen when the aim line starts, unless set.
  void SetHost(AimHost* host) { gamePanel = host; }

  // Draws the trajectory towards screen point `destiny`; `direction` is not used.
  void DrawNormLine(engine::Vec2 destiny, engine::Vec2 direction);
  // Every segment collapses to the origin and the ghost balls hide.
  void ClearLine();

  // Tracking state, as the per-frame step leaves it.
  bool mousedown = false;
  engine::Vec2 direction;
  engine::Vec2 starPostion;
  engine::Vec2 destiny;
  engine::Vec2 lastdestiny;
  float angle = 0;
  float crossZ = 0;  // z of (direction, 0) × (−1, 0, 0): positive when the aim points up
  engine::Vec2 bottom;
  engine::Vec2 finaldirection;  // the direction of the next volley; kept across drags
  bool launch = false;
  float size = 1;

  // Dot patterns of the normal and the golden line.
  std::string Dot = "img_guide_line";
  std::string goltDot = "img_guide_line";
  engine::Color dotColor = engine::Color::White();
  engine::Color goltDotColor = engine::Color{1.0f, 0.835f, 0.302f, 1.0f};

  engine::LineRenderer* line(int i) const { return lines_[i]; }
  engine::Image* ghost(int i) const { return ghosts_[i]; }

  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  struct Sweep {
    engine::Vec2 point;
    engine::Vec2 normal;
  };

  void FindWidgets();
  void Track(const engine::Gesture& gesture);
  // This frame's aim and fire keys, when no finger is down.
  void KeyAim();
  void Aim();
  void Release();
  void Shoot();
  // The first surface a circle of radius cicrle × size meets from `start` towards `end`.
  Sweep RayHit(engine::Vec2 start, engine::Vec2 end);
  Sweep SweepAlong(engine::Vec2 start, engine::Vec2 dir);
  void DrawGolden(engine::Vec2 from, const Sweep& hit1, engine::Vec2 d1);
  // Draws points[i] → points[i + 1] on line firstLine + i, and ghost ghostAfter[i] (−1: none)
  // at its end, ending the path on the floor line.
  void DrawPath(std::vector<engine::Vec2> points, int firstLine, std::vector<int> ghostAfter);
  // World height of the floor's top edge (BottomLand), where balls land; none without a floor.
  std::optional<float> FloorLineY();
  void HideGhost(int index);
  void DrawSegment(int index, engine::Vec2 from, engine::Vec2 to);
  void ShowGhost(int index, engine::Vec2 at);
  void UseDots(bool golden);
  bool FingerBelowLaunch() const;

  AimHost* gamePanel = nullptr;
  engine::GameObject* ballTransform = nullptr;
  engine::GameObject* floor_ = nullptr;
  engine::LineRenderer* lines_[4] = {};
  engine::Image* ghosts_[3] = {};
  bool widgetsFound_ = false;
  bool keyAiming_ = false;  // the aim shown was set by keys
};

}  // namespace game
