#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/routine.h"
#include "engine/tween/sequence.h"
#include "engine/ui/panel_base.h"
#include "game/screens/lucky_draw_award_data.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class BtnCoin;

struct PanelLuckyDrawData : engine::PanelData {};

// The prize wheel. The first draws of each day are free, later ones cost diamonds; a
// multiplier bought beforehand multiplies every prize on the wheel for the next draw only.
// While the wheel turns, touches go nowhere; the prize goes through the reward pop-up.
//
// Slot 0 faces the pointer at the top when the wheel rests at 0 degrees; slot i sits i
// slot-widths further counter-clockwise, so turning the wheel clockwise by i slot-widths
// brings slot i under the pointer, whatever the number of slots.
class PanelLuckyDraw : public engine::PanelBase {
 public:
  static constexpr std::string_view kPanelName = "PanelLuckyDraw";
  static constexpr float kSpinSeconds = 5.0f;
  static constexpr float kPrizeDelaySeconds = 1.0f;
  static constexpr float kBlinkSeconds = 0.5f;
  static constexpr float kExtraTurnDegrees = 3600.0f;  // ten whole turns before the stop

  // The wheel's resting rotation with slot k of n under the pointer.
  static float RestAngle(int k, int n);
  // Where slot i of n sits on the wheel, counter-clockwise from the top.
  static float SlotAngle(int i, int n);
  // "x2.0": a multiplier written with one decimal.
  static std::string MultiplierText(int multiplier);
  // Free draws a day (the remote setting, 15 unless the studio says otherwise).
  static int DailyFreeDraws();

  int Upgrade() const { return upgrade_; }
  void SetUpgrade(int value);
  int DailyTime() const { return dailyTime_; }
  void SetDailyTime(int value);
  bool OnDrawing() const { return onDrawing_; }
  void SetOnDrawing(bool on);

  void OnBtnDrawClick();
  void OnBtnUpgradeClick();
  LuckyDrawAwardData ChooseAward();
  void LuckyDrawPlay();
  void GiveAward(const LuckyDrawAwardData& award);
  void StopDraw();

  // The slots at the current multiplier, in slot order.
  const std::vector<LuckyDrawAwardData>& awards() const { return awards_; }

  std::vector<engine::GameObject*> ObjAwardList;
  engine::GameObject* ImgWheel = nullptr;
  engine::Button* BtnDraw = nullptr;
  engine::Text* TextDrawTitle = nullptr;
  engine::Image* ImgDrawIcon = nullptr;
  engine::Text* TextFreeTimes = nullptr;
  engine::Button* BtnUpgrade = nullptr;
  engine::Text* TextUpgradeTitle = nullptr;
  engine::Text* TextUpgrade = nullptr;
  engine::GameObject* ImgLightOn = nullptr;
  engine::GameObject* efx_luckdraw_xuanzhong = nullptr;
  engine::Text* TextTitle = nullptr;
  engine::Button* BtnClose = nullptr;
  BtnCoin* TxtCoin = nullptr;

 protected:
  void OnInit() override;
  void OnOpen(const std::shared_ptr<engine::PanelData>& data) override;
  void OnClose() override;

 private:
  void InitData();
  void InitUI();
  void RefreshAward(bool maxUpdate);
  void RefreshDrawBtn();
  void PlaceSlots(std::size_t count);
  int TierCount() const;
  engine::Routine BlinkLights();

  int upgrade_ = 1;
  int dailyTime_ = 0;
  bool onDrawing_ = false;
  bool listening_ = false;
  float slotRadius_ = 0;
  std::vector<LuckyDrawAwardData> awards_;
  engine::Sequence spin_;
  engine::RoutineId blink_ = 0;
  bool blinking_ = false;
};

}  // namespace game
