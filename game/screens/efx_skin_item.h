#pragma once

#include "game/data/template_records.h"
#include "game/screens/skin_cell.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace game {

// One effect cell of the skin screen: the brick and shard of the effect, its tag, and use or
// try, or the ball that brings it on its lock. A tap elsewhere on the cell opens the preview.
// The cell keeps the skin's break effect as a hidden child "efx" beside the brick, which the
// screen's demo plays now and then. Refreshes itself on every OnBallSkinEvent.
class EfxSkinitem : public SkinCell {
 public:
  static constexpr float kDemoSeconds = 1.0f;  // the brick stays hidden this long in a demo

  // Fills the cell from the row; `showDemo` is kept for the screen's demo.
  void init(const EfxTemplate& row, bool showDemo = true);
  // The state part of the cell: owned, in use, or neither; makes the "efx" child once.
  void initView();
  void Refresh() override;

  void OnBtnShowPop();
  void OnBtnUse();
  // Starts a trial of this effect when `show`; the skin event is sent either way.
  void OnBtnTry(bool show);
  // The panel's sorting order (it differs with what the screen was opened over); refreshes the
  // cell and the order of its effect.
  void SetLayer(int panelLayer);
  // One demo: the brick gives way to the break effect for a second.
  void PlayEfx();

  EfxTemplate param;
  int layer = 0;

  engine::Image* ImgBoard = nullptr;
  engine::Image* ImgBreak = nullptr;
  engine::GameObject* ImageBg = nullptr;
  engine::GameObject* efx = nullptr;  // the break effect, hidden between demos

  void Start() override;

 private:
  void FindOwnWidgets() override;
  bool showDemo_ = true;
};

}  // namespace game
