#pragma once

#include <functional>
#include <string_view>

#include "engine/core/routine.h"
#include "engine/ui/panel_base.h"
#include "game/level/level_screens.h"

namespace engine {
class Button;
class GameObject;
class Text;
}  // namespace engine

namespace game {

class BtnCoin;

struct PanelReBirthData : engine::PanelData {};

// The offer to go on with a lost stage for diamonds, with a countdown; declining (or letting
// the countdown run out) leads through the streak-loss screen to the result.
class PanelReBirth : public engine::PanelBase {
 public:
  static constexpr std::string_view kPanelName = "PanelReBirth";
  static constexpr int kCountdown = 8;

  void OnBtnReBirth();
  // The free revive: `show` is true once the player has earned it.
  void OnBtnAdReBirth(bool show);
  void ShowAffordable(bool affordable);
  void OnBtnClose();
  // Runs `action` at once, or after the streak screen of `type` when a streak is at stake.
  static void ShowBooster(BoosterType type, std::function<void()> action);

  int Timer = kCountdown;
  engine::Text* TextTimer = nullptr;
  engine::Button* BtnCoinReBitrh = nullptr;
  engine::Text* TextReBirthNum = nullptr;
  engine::Button* BtnClose = nullptr;
  engine::GameObject* efx_game_defeatboom = nullptr;
  BtnCoin* TxtCoin = nullptr;

 protected:
  void OnInit() override;
  void OnOpen(const std::shared_ptr<engine::PanelData>& data) override;
  void OnClose() override;

 private:
  engine::Routine Countdown();
  engine::RoutineId countdown_ = 0;
  bool counting_ = false;
};

}  // namespace game
