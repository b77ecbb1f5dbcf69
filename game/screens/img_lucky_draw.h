#pragma once

#include "engine/core/component.h"
#include "engine/core/vec2.h"
#include "engine/tween/tween.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace game {

// The prize wheel's entry on the home screen: a body that drops in, a wheel icon that turns,
// a dot while free draws are left today, and a picture that flies back to the entry when the
// wheel screen closes. Positions are the layout's: the body drops onto the place it is laid
// out at, and the flying picture lands on its own.
class ImgLuckyDraw : public engine::Component {
 public:
  static constexpr float kDropHeight = 270.0f;  // the body starts this far above its place
  static constexpr float kDropSeconds = 1.0f;
  static constexpr float kTurnSeconds = 2.0f;
  static constexpr float kFlySeconds = 1.0f;

  // Called by the home screen each time it opens.
  void Init();
  void CheckPoint();
  void OnBtnLuckyDrawClick();
  void ShowAni();
  void FlayAni();

  engine::GameObject* ImgLuckyDrawBg = nullptr;
  engine::Button* BtnLuckyDraw = nullptr;
  engine::GameObject* ImgLuckyDrawPoint = nullptr;
  engine::GameObject* ImgLuckyDrawFly = nullptr;

 private:
  void FindWidgets();

  bool found_ = false;
  int listener_ = -1;
  engine::Vec2 bgRest_{};
  engine::Vec2 flyRest_{};
  engine::Tween drop_;
  engine::Tween turn_;
  engine::Tween fly_;
};

}  // namespace game
