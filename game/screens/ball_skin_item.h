#pragma once

#include "engine/core/component.h"
#include "game/data/template_records.h"

namespace engine {
class Button;
class GameObject;
class Image;
}  // namespace engine

namespace game {

// One ball cell of the skin screen: the ball, its tag and size, and what the player can do
// with it (buy, use, try), or the stage on its lock. A tap elsewhere on the cell opens the
// preview. Refreshes itself on every OnBallSkinEvent.
class BallSkinItem : public engine::Component {
 public:
  // Fills the cell from the row.
  void init(const BallTemplate& row);
  // The state part of the cell: owned, in use, or neither.
  void initView();

  void OnBtnShowPop();
  void OnBtnBuy();
  void OnBtnUse();
  // Starts a trial of this ball when `show` (the player has a free trial left).
  void OnBtnTry(bool show);

  BallTemplate param;
  int layer = 0;  // the panel's sorting order

  engine::Button* button = nullptr;  // the cell's own tap target
  engine::Image* ImgBall = nullptr;
  engine::GameObject* ImgBg = nullptr;
  engine::GameObject* ImgBgSelect = nullptr;
  engine::GameObject* TipSelect = nullptr;
  engine::GameObject* TipBest = nullptr;
  engine::GameObject* TipHot = nullptr;
  engine::GameObject* SizeLayout = nullptr;
  engine::GameObject* BtnBuy = nullptr;
  engine::GameObject* BtnUse = nullptr;
  engine::GameObject* BtnInUse = nullptr;
  engine::GameObject* BtnTry = nullptr;
  engine::GameObject* LockBg = nullptr;
  engine::GameObject* TextLock = nullptr;
  engine::GameObject* LightLayout = nullptr;
  engine::GameObject* TxtName = nullptr;

  void Start() override;
  void OnDestroy() override;

 private:
  void FindWidgets();
  bool found_ = false;
  bool listening_ = false;
};

}  // namespace game
