#pragma once

#include <functional>
#include <string_view>

#include "engine/tween/ease.h"
#include "engine/tween/sequence.h"
#include "engine/ui/panel_base.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace game {

struct PanelPopSlotData : engine::PanelData {};

// A one-reel slot after a won stage: one pull, the reel runs through the payouts and stops on
// the drawn one, and the diamonds go through the reward pop-up.
class PanelPopSlot : public engine::PanelBase {
 public:
  static constexpr std::string_view kPanelName = "PanelPopSlot";
  static constexpr float kReelTravel = 145.0f;  // the cell leaves the window this far down
  static constexpr int kOpeningNumber = 50;
  static constexpr float kOpeningSeconds = 0.3f;
  static constexpr float kStepSeconds = 0.1f;
  static constexpr float kStopSeconds = 1.0f;

  void OnBtnRockClick();
  void StartRoll();
  // The drawn payout.
  int ChooseAward();
  void RollAni(int count, std::function<void()> callback);
  void RollAllChild(engine::Sequence& sequence, int count, float duration, engine::Ease ease);
  void GetCoin(int count);

  // The payout of the last pull (0 before the first).
  int drawn = 0;
  engine::GameObject* CellSlotAward = nullptr;
  engine::Text* CellText = nullptr;
  engine::Button* BtnRock = nullptr;
  engine::Text* TextRock = nullptr;

 protected:
  void OnInit() override;
  void OnOpen(const std::shared_ptr<engine::PanelData>& data) override;
  void OnClose() override;

 private:
  engine::Sequence roll_;
  bool listening_ = false;
  bool rolling_ = false;
};

}  // namespace game
