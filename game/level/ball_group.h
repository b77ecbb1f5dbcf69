#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/core/routine_runner.h"
#include "engine/core/vec2.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class Ball;
class LauncherHost;

// The launcher at the bottom of the board. Between volleys it shows the ball waiting at the
// launch point with the number of balls to fire; during a volley it fires them 0.1 s apart,
// keeps the list of balls not yet finished, shows where the first one landed and how many are
// back, and can freeze, resume or recall the volley. Balls in flight are its children.
//
// Widgets, found by name (below the launcher first, then in its screen): BallUI,
// ballNumText, Efx, BallArrivedUI, ballArrivedNumText.
class BallGroup : public engine::Component {
 public:
  static constexpr double kFireInterval = 0.1;
  static constexpr float kSkillGlowScale = 40;
  static constexpr int kSkillGlowOrder = 100;

  // The level controller; found in the screen when the launcher starts, unless set before.
  void SetController(LauncherHost* host) { controller = host; }

  // Redraws both ball images from the skin in use (also on OnBallSkinEvent).
  void InitBallSkin();
  // Destroys the skill glow.
  void ClearEfx();
  // BallUI to world x = 0, keeping its height.
  void SetInitPos();
  // BallUI and BallArrivedUI to world x = 0 at BallUI's height.
  void ReSetBallUI();
  // The landing point becomes (x, BallUI's height); BallArrivedUI shows there.
  void SetArrivedBallUIPostion(float x);
  // Between volleys: BallUI moves to the landing point and shows; the back count reads x0.
  void SetBallUIPostion(bool arrived);
  void SetBallUINum(int num);
  void SetBallArrivedNum(int num);
  // Fires `num` balls along `direction`, the first at once, then one every 0.1 s of scaled
  // time; BallUI hides 0.1 s after the last. The controller's back count starts at 0.
  void ShootBall(int num, engine::Vec2 direction);
  // Counts a finished ball as back and drops it from the list; a ball not in the list (a ball
  // finished twice) changes nothing.
  void RemoveBall(Ball& ball);
  bool AllBallArrived() const { return balls.empty(); }
  // The recall: firing stops, every ball in the list glides to BallArrivedUI and finishes.
  void RecycleAllBall();
  // Every ball goes back to the pool at once (level start); firing stops.
  void DestoryAllBall();
  // Freeze and resume every ball of the volley.
  void StopAllBall();
  void MoveAllBall();

  engine::Vec2 ArrivedBallUIPostion;
  LauncherHost* controller = nullptr;
  std::vector<engine::Handle<Ball>> balls;
  engine::RoutineId shooting = 0;

  engine::GameObject* ballUI() const { return BallUI; }
  engine::GameObject* arrivedBallUI() const { return BallArrivedUI; }
  bool isFiring() const { return firing_.active; }

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  // What is left of the volley being fired. Deactivating the launcher (another panel over
  // the level) stops its routines, so firing resumes from here when it is shown again.
  struct Firing {
    bool active = false;
    int next = 0;
    int num = 0;
    engine::Vec2 direction;
  };

  void FindWidgets();
  void FindController();
  engine::Routine FiringRoutine();
  engine::Routine RecallRoutine();
  void FireOne(int index);
  void StopFiring();
  float BallUIHeight() const;
  void PlaceAt(engine::GameObject* widget, engine::Vec2 world);
  void KeepCountInside(engine::GameObject& widget);
  static constexpr float kCountMargin = 24;  // canvas units between the count and a wall

  engine::GameObject* BallUI = nullptr;
  engine::Image* ballImage_ = nullptr;
  engine::Text* ballNumText = nullptr;
  engine::GameObject* Efx = nullptr;
  engine::GameObject* BallArrivedUI = nullptr;
  engine::Image* arrivedImage_ = nullptr;
  engine::Text* ballArrivedNumText = nullptr;
  Firing firing_;
  bool widgetsFound_ = false;
};

}  // namespace game
