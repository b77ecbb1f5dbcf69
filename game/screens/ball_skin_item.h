#pragma once

#include "game/data/template_records.h"
#include "game/screens/skin_cell.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace game {

// One ball cell of the skin screen: the ball, its tag and size, and what the player can do
// with it (buy, use, try), or the stage on its lock. A tap elsewhere on the cell opens the
// preview. Refreshes itself on every OnBallSkinEvent.
class BallSkinItem : public SkinCell {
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

  engine::Image* ImgBall = nullptr;
  engine::GameObject* ImgBg = nullptr;
  engine::GameObject* SizeLayout = nullptr;
  engine::GameObject* BtnBuy = nullptr;

  void Refresh() override { init(param); }
  void Start() override;

 private:
  void FindOwnWidgets() override;
};

}  // namespace game
