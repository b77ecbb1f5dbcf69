#pragma once

#include <string_view>
#include <vector>

#include "engine/core/routine.h"
#include "engine/ui/panel_base.h"

namespace engine {
class Button;
class GameObject;
class ScrollView;
}  // namespace engine

namespace game {

class BallSkinItem;
class BtnCoin;
class EfxSkinitem;

struct PanelSkinData : engine::PanelData {};

// The skin screen: a ball tab and an effect tab, each a grid of cells in one scroll view.
// Skins the player does not own come first, then the owned ones, each in table order; the
// order is taken when the screen opens, so a skin bought meanwhile keeps its place. While the
// effect tab is shown, the effect cells play their break effect one after another.
class PanelSkin : public engine::PanelBase {
 public:
  static constexpr std::string_view kPanelName = "PanelSkin";
  static constexpr double kDemoGapSeconds = 2.0;

  void OnBtnSelect() {}
  void OnEfxSelect() {}
  // Shows the ball tab.
  void OnBtnUnSelect();
  // Shows the effect tab; the reminder mark goes for good.
  void OnEfxUnSelect();
  bool isEfxTab() const { return efxTab_; }

  std::vector<BallSkinItem*> ballCells;  // in screen order
  std::vector<EfxSkinitem*> efxCells;    // in screen order (the demo's order)

  engine::GameObject* SkinLayout = nullptr;
  engine::GameObject* EfxLayout = nullptr;
  engine::GameObject* BtnBallSelect = nullptr;
  engine::GameObject* BtnBallUnSelect = nullptr;
  engine::GameObject* BtnEffectSelect = nullptr;
  engine::GameObject* BtnEffectUnSelect = nullptr;
  engine::GameObject* ImgCircle = nullptr;
  engine::GameObject* BtnClose = nullptr;
  BtnCoin* TxtCoin = nullptr;

 protected:
  void OnInit() override;
  void OnOpen(const std::shared_ptr<engine::PanelData>& data) override;
  void OnClose() override;

 private:
  void BuildCells();
  void OrderCells();
  void ShowTab(bool efx);
  void StopDemo();
  engine::Routine Demo();

  std::vector<BallSkinItem*> ballBuilt_;  // in table order
  std::vector<EfxSkinitem*> efxBuilt_;
  engine::ScrollView* scroll_ = nullptr;
  bool efxTab_ = false;
  bool fresh_ = false;  // the cells were just made in table order and filled
  bool demoRunning_ = false;
  engine::RoutineId demo_ = 0;
};

}  // namespace game
