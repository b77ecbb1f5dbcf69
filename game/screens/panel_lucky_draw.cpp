/*
 * Runs a prize wheel whose slots, counts and odds come from the table row of the current tier.
 * OnOpen restores the tier and the number of draws used from the save; the setters for both
 * refresh the widgets and save again, so screen and save stay in step. A draw picks its prize
 * first, then turns the wheel to it, lights the highlight, hands the prize to the award popup and
 * drops the tier back to 1. While it runs, onDrawing_ and the panel manager's block keep further
 * presses out.
 */
#include "game/screens/panel_lucky_draw.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/rect_transform.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/panel_manager.h"
#include "engine/ui/text.h"
#include "game/analytics/analyic_logic.h"
#include "game/board/particle_manager.h"
#include "game/data/draw_odds.h"
#include "game/data/game_config.h"
#include "game/data/remote_config_key.h"
#include "game/data/remote_config_manager.h"
#include "game/data/save_manager.h"
#include "game/data/template_manager.h"
#include "game/data/text_utils.h"
#include "game/screens/end_widgets.h"
#include "game/screens/panel_pop_award.h"
#include "game/screens/panel_pop_upgrade.h"

namespace game {

using end_widgets::Find;
using end_widgets::FindInside;
using end_widgets::SetActive;
using end_widgets::Text;

namespace {

// Key of the item whose icon stands on the draw button once a draw has to be paid for.
constexpr const char* kDiamondItem = "1";

}  // namespace

// Slot k is laid out at SlotAngle, so turning by the negative of that angle undoes its offset. For
// k = 2 of n = 8 the slot sits at 90 degrees and the result is -90 - kExtraTurnDegrees.
float PanelLuckyDraw::RestAngle(int k, int n) {
  return -SlotAngle(k, n) - kExtraTurnDegrees;
}

// Slots share the circle evenly: i = 3 of n = 8 gives 135 degrees. The test on n avoids dividing
// by zero.
float PanelLuckyDraw::SlotAngle(int i, int n) {
  return n > 0 ? static_cast<float>(i) * 360.0f / static_cast<float>(n) : 0.0f;
}

// The tier is a whole number but is shown with one decimal, so 3 becomes "x3.0".
std::string PanelLuckyDraw::MultiplierText(int multiplier) {
  char text[32];
  std::snprintf(text, sizeof text, "x%.1f", static_cast<double>(multiplier));
  return text;
}

// Asked anew at each use, so the button's caption and the charge for a draw both follow the
// current remote value.
int PanelLuckyDraw::DailyFreeDraws() {
  return RemoteConfigManager::Instance().GetIntRemoteConfig(RemoteConfigKey::luck_wheel_times);
}

void PanelLuckyDraw::OnInit() {
  DataAs<PanelLuckyDrawData>();
  SetFirstFocus({"BtnDraw"});
  engine::GameObject& body = gameObject();
  ImgWheel = body.Find("ImgWheel");
  BtnDraw = Find<engine::Button>(body, "BtnDraw");
  TextDrawTitle = Find<engine::Text>(body, "TextDrawTitle");
  ImgDrawIcon = Find<engine::Image>(body, "ImgDrawIcon");
  TextFreeTimes = Find<engine::Text>(body, "TextFreeTimes");
  BtnUpgrade = Find<engine::Button>(body, "BtnUpgrade");
  TextUpgradeTitle = Find<engine::Text>(body, "TextUpgradeTitle");
  TextUpgrade = Find<engine::Text>(body, "TextUpgrade");
  ImgLightOn = body.Find("ImgLightOn");
  efx_luckdraw_xuanzhong = body.Find("efx_luckdraw_xuanzhong");
  TextTitle = Find<engine::Text>(body, "TextTitle");
  BtnClose = Find<engine::Button>(body, "BtnClose");
  TxtCoin = end_widgets::AttachCoinCounter(body);
  if (engine::GameObject* list = body.Find("ObjAwardList")) {
    // Children are kept in layout order, because award i of the table row is shown on object i.
    for (std::size_t i = 0; i < list->childCount(); ++i) ObjAwardList.push_back(list->child(i));
  }
  if (ObjAwardList.empty()) {
    engine::Log::Error("PanelLuckyDraw: layout panelluckydraw has no slots under ObjAwardList");
  } else {
    // Slots stand on a circle as far from the hub as the first one is laid out.
    const engine::Vec2 p = ObjAwardList[0]->transform().localPosition();
    // The length of the position vector: a first slot at (30, 40) gives a radius of 50. PlaceSlots
    // then uses it for all slots.
    slotRadius_ = std::hypot(p.x, p.y);
  }
}

void PanelLuckyDraw::OnOpen(const std::shared_ptr<engine::PanelData>& /*data*/) {
  // The panel can open many times, but its handlers must go on once; a second set would answer
  // each press twice.
  if (!listening_) {
    listening_ = true;
    if (BtnClose) BtnClose->AddListener([this] { Close(); });
    if (BtnDraw) BtnDraw->AddListener([this] { OnBtnDrawClick(); });
    if (BtnUpgrade) BtnUpgrade->AddListener([this] { OnBtnUpgradeClick(); });
  }
  end_widgets::WakeCoinCounter(TxtCoin);
  SetActive(efx_luckdraw_xuanzhong, false);
  InitData();
  InitUI();
}

void PanelLuckyDraw::OnClose() {
  if (blinking_) StopRoutine(blink_);
  blinking_ = false;
  // A draw cut short (the panel closed from outside) must not leave the screen deaf.
  if (onDrawing_) {
    // The sequence is killed before the block is lifted, so its remaining callbacks, which would
    // open the award popup and reset the tier, do not run on a closed panel.
    spin_.Kill();
    SetOnDrawing(false);
  }
}

void PanelLuckyDraw::InitData() {
  SetUpgrade(SaveManager::GetLuckyDailyUpgrade());
  SetDailyTime(SaveManager::GetLuckyDailyTime());
}

void PanelLuckyDraw::InitUI() {
  if (TextTitle) TextTitle->SetText(Text("lucky_draw_title"));
  // A blink loop still running is stopped first, since two loops would both flip the same light.
  if (blinking_) StopRoutine(blink_);
  blinking_ = true;
  blink_ = StartRoutine(BlinkLights());
}

// The loop has no end of its own; OnClose or the next InitUI stops it through blink_.
engine::Routine PanelLuckyDraw::BlinkLights() {
  for (;;) {
    co_await engine::WaitForSecondsRealtime(kBlinkSeconds);
    if (ImgLightOn) ImgLightOn->SetActive(!ImgLightOn->activeSelf());
  }
}

int PanelLuckyDraw::TierCount() const {
  return static_cast<int>(TemplateManager::Instance().GetWheelTemplate().size());
}

void PanelLuckyDraw::SetUpgrade(int value) {
  // Tiers run from 1 to the number of table rows. With 4 rows a saved 0 becomes 1 and a saved 9
  // becomes 4; the inner max keeps the range valid when the table is empty.
  upgrade_ = std::clamp(value, 1, std::max(1, TierCount()));
  RefreshAward(upgrade_ == TierCount());
  // The clamped value is stored, so an out-of-range save is corrected as soon as it is loaded.
  SaveManager::SetLuckyDailyUpgrade(upgrade_);
}

void PanelLuckyDraw::SetDailyTime(int value) {
  // Counts the draws already made, not those left.
  dailyTime_ = value;
  RefreshDrawBtn();
  SaveManager::SetLuckyDailyTime(dailyTime_);
}

void PanelLuckyDraw::SetOnDrawing(bool on) {
  onDrawing_ = on;
  // The block belongs to the panel manager, not to this panel, so every call with true needs a
  // later one with false.
  engine::PanelManager::Of().SetBlock(on);
}

void PanelLuckyDraw::RefreshAward(bool maxUpdate) {
  if (TextUpgrade) TextUpgrade->SetText(MultiplierText(upgrade_));
  if (TextUpgradeTitle)
    TextUpgradeTitle->SetText(Text(maxUpdate ? "common_max" : "lucky_draw_btn_bet"));
  // Cleared before the lookup, so a missing row leaves no awards from the previous tier behind.
  awards_.clear();
  const WheelTemplate* row = TemplateManager::Instance().GetWheelTemplate().Find(upgrade_);
  if (!row) {
    engine::Log::Error("PanelLuckyDraw: the wheel table has no tier ", upgrade_);
    PlaceSlots(0);
    return;
  }
  // The three columns are read side by side, so the shortest sets the number of slots: lengths 8,
  // 8 and 7 give 7.
  const std::size_t n = std::min({row->reward.size(), row->count.size(), row->prob.size()});
  for (std::size_t i = 0; i < n; ++i) {
    LuckyDrawAwardData slot;
    slot.index = static_cast<int>(i);
    // The tier multiplies the amount, not the odds: a count of 50 at tier 3 becomes 150.
    slot.awardData = AwardData::Init(row->reward[i], row->count[i] * upgrade_);
    slot.prob = row->prob[i];
    awards_.push_back(slot);
  }
  PlaceSlots(n);
  for (std::size_t i = 0; i < n && i < ObjAwardList.size(); ++i) {
    engine::GameObject& obj = *ObjAwardList[i];
    const AwardData& award = awards_[i].awardData;
    if (auto* icon = obj.GetComponentInChildren<engine::Image>(true))
      icon->SetSprite(award.itemTemplate.itemIcon);
    if (auto* text = obj.GetComponentInChildren<engine::Text>(true))
      text->SetText("x" + std::to_string(award.count));
  }
  if (n > ObjAwardList.size())
    engine::Log::Error("PanelLuckyDraw: tier ", upgrade_, " has ", n, " slots, the layout ",
                       ObjAwardList.size());
}

// Lays the first `count` slot objects round the hub, each turned to face outwards, and hides
// the rest.
void PanelLuckyDraw::PlaceSlots(std::size_t count) {
  const int n = static_cast<int>(count);
  for (std::size_t i = 0; i < ObjAwardList.size(); ++i) {
    engine::GameObject& obj = *ObjAwardList[i];
    obj.SetActive(i < count);
    if (i >= count) continue;
    const float angle = SlotAngle(static_cast<int>(i), n);
    const float rad = angle * 3.14159265f / 180.0f;
    // Angle 0 is the top of the circle and angles grow towards the left: with 8 slots, slot 0
    // lands at (0, r) and slot 2, at 90 degrees, at (-r, 0).
    obj.transform().SetLocalPosition({-std::sin(rad) * slotRadius_, std::cos(rad) * slotRadius_});
    obj.transform().SetLocalRotation(angle);
  }
}

void PanelLuckyDraw::RefreshDrawBtn() {
  const int n = DailyFreeDraws();
  if (TextFreeTimes) {
    // The text puts the brackets around it, full-width in Chinese.
    const std::string left = std::to_string(std::max(0, n - dailyTime_)) + "/" + std::to_string(n);
    TextFreeTimes->SetText(TextUtils::FormatMulitText("lucky_draw_text", left));
  }
  const bool free = dailyTime_ < n;
  if (TextDrawTitle)
    TextDrawTitle->SetText(free ? Text("common_free") : std::to_string(GameConfig::LuckyDrawPrice));
  SetActive(ImgDrawIcon, !free);
  if (!free && ImgDrawIcon) {
    if (const ItemTemplate* diamond =
            TemplateManager::Instance().GetItemTemplate().Find(kDiamondItem))
      ImgDrawIcon->SetSprite(diamond->itemIcon);
  }
}

void PanelLuckyDraw::OnBtnDrawClick() {
  if (onDrawing_) return;
  SetActive(efx_luckdraw_xuanzhong, false);
  // The same comparison as in RefreshDrawBtn, so a draw is free exactly when the button says so.
  if (dailyTime_ < DailyFreeDraws()) {
    LuckyDrawPlay();
    return;
  }
  if (!SaveManager::CoinEnough(GameConfig::LuckyDrawPrice)) return;  // nothing taken
  SaveManager::AddCoin(-GameConfig::LuckyDrawPrice);
  LuckyDrawPlay();
}

void PanelLuckyDraw::OnBtnUpgradeClick() {
  // The top tier equals the row count, so there is nothing left to buy once upgrade_ reaches it.
  if (onDrawing_ || upgrade_ >= TierCount()) return;
  AnalyicLogic::logEvent(AnalyicType::click_lucky_draw_upgrade);
  const WheelTemplate* next = nullptr;
  for (const WheelTemplate& row : TemplateManager::Instance().GetWheelTemplate()) {
    if (row.magnification == upgrade_ + 1) next = &row;
  }
  // The row is sought by its magnification, so a gap in the table's numbering ends here without a
  // popup.
  if (!next) return;
  auto data = std::make_shared<PanelPopUpgradeData>();
  data->beforeUpgrade = upgrade_;
  data->afterUpgrade = next->magnification;
  data->price = next->upgradeDiamond;
  engine::PanelManager::Of().Open<PanelPopUpgrade>(data, engine::PanelLevel::Common, [this] {
    // The popup's outcome is read back from the save: a tier stored there takes effect now, and an
    // unchanged one just rebuilds the same wheel.
    SetUpgrade(SaveManager::GetLuckyDailyUpgrade());
  });
}

LuckyDrawAwardData PanelLuckyDraw::ChooseAward() {
  std::vector<float> weights;
  // Weights are collected in the order of awards_, so the index picked from them is also the index
  // of the award.
  for (const LuckyDrawAwardData& slot : awards_) weights.push_back(slot.prob);
  // The range ends at the sum of the weights, so they need not add up to 1 or 100.
  const float r = engine().random().Range(0.0f, DrawOdds::Total(weights));
  const std::size_t k = DrawOdds::Pick(weights, r);
  return k == DrawOdds::kNone ? LuckyDrawAwardData{} : awards_[k];
}

void PanelLuckyDraw::LuckyDrawPlay() {
  if (awards_.empty()) return;  // a tier without slots: nothing to turn (logged when built)
  SetOnDrawing(true);
  if (BtnDraw) BtnDraw->SetInteractable(false);
  AnalyicLogic::logEvent(AnalyicType::click_lucky_draw_spin);
  // The draw is counted and saved before the wheel turns, so a spin cut short still uses it up.
  SetDailyTime(dailyTime_ + 1);
  // The prize is settled here; the animation only has to stop at its slot.
  const LuckyDrawAwardData award = ChooseAward();
  AnalyicLogic::logLuckDraw(upgrade_, award.awardData.itemTemplate.id);
  const int n = static_cast<int>(awards_.size());
  // Starting from zero gives a turn whose length does not depend on where the previous spin
  // stopped, even when the same slot wins twice.
  if (ImgWheel) ImgWheel->transform().SetLocalRotation(0);
  spin_.Kill();
  spin_ = engine::TweenManager::Of().NewSequence();
  spin_.SetUpdate(true);
  // Without a wheel image the turn is left out, but the steps after it still run and the prize is
  // still given.
  if (ImgWheel) spin_.Append(engine::RotateTo(*ImgWheel, RestAngle(award.index, n), kSpinSeconds));
  spin_.AppendCallback([this] {
    if (!efx_luckdraw_xuanzhong) return;
    efx_luckdraw_xuanzhong->SetActive(true);
    ParticleManager::ChangeSortingOrder(*efx_luckdraw_xuanzhong, layer() + 10, false);
  });
  spin_.AppendInterval(kPrizeDelaySeconds);
  // The award is captured by value: this function has returned by then, and StopDraw rebuilds
  // awards_ for tier 1.
  spin_.AppendCallback([this, award] {
    GiveAward(award);
    StopDraw();
  });
}

void PanelLuckyDraw::GiveAward(const LuckyDrawAwardData& award) {
  // Lifted before the validity check, so a draw without a valid prize also releases the screen,
  // and before the popup opens, so that it can be used.
  SetOnDrawing(false);
  if (!award.awardData.IsValid()) return;
  auto data = std::make_shared<PanelPopAwardData>();
  data->AwardDataList = {award.awardData};
  data->canCollect = true;
  engine::PanelManager::Of().Open<PanelPopAward>(data);
}

void PanelLuckyDraw::StopDraw() {
  if (BtnDraw) BtnDraw->SetInteractable(true);
  // A raised tier lasts for one draw: this puts the wheel back to tier 1, rebuilds its slots and
  // saves the change.
  SetUpgrade(1);
}

}  // namespace game
