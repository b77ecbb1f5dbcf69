/*
 * Runs one pull of a single reel. A tap on BtnRock settles the payout first; the reel animation
 * then only leads up to that number, and its last callback hands the amount to the award pop-up
 * and closes this panel. rolling_ and the PanelManager block are set and cleared together around
 * the animation, so a second tap cannot start another roll. Closing in mid-roll kills the sequence
 * and lifts the block in its place.
 */
#include "game/screens/panel_pop_slot.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/rect_transform.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/panel_manager.h"
#include "engine/ui/text.h"
#include "game/analytics/analyic_logic.h"
#include "game/data/draw_odds.h"
#include "game/data/g_enum_award.h"
#include "game/data/template_manager.h"
#include "game/screens/end_widgets.h"
#include "game/screens/panel_pop_award.h"

namespace game {

using end_widgets::Find;

void PanelPopSlot::OnInit() {
  DataAs<PanelPopSlotData>();
  engine::GameObject& body = gameObject();
  CellSlotAward = body.Find("CellSlotAward");
  CellText = CellSlotAward ? CellSlotAward->GetComponentInChildren<engine::Text>(true) : nullptr;
  BtnRock = Find<engine::Button>(body, "BtnRock");
  TextRock = Find<engine::Text>(body, "TextRock");
}

void PanelPopSlot::OnOpen(const std::shared_ptr<engine::PanelData>& /*data*/) {
  // OnOpen runs at each opening, so the flag keeps the button from collecting one more listener
  // every time.
  if (!listening_) {
    listening_ = true;
    if (BtnRock) BtnRock->AddListener([this] { OnBtnRockClick(); });
  }
  if (TextRock) TextRock->SetText(end_widgets::Text("slot_btn"));
  // The previous pull left the button disabled, and a roll cut short can leave the cell away from
  // the window's centre; both are put back here.
  if (BtnRock) BtnRock->SetInteractable(true);
  if (CellText) CellText->SetText(std::to_string(kOpeningNumber));
  if (CellSlotAward) CellSlotAward->transform().SetLocalPosition({0, 0});
}

void PanelPopSlot::OnClose() {
  // After a finished roll rolling_ is already false when GetCoin closes the panel, so this branch
  // serves only a close during the animation.
  if (rolling_) {
    roll_.Kill();
    rolling_ = false;
    engine::PanelManager::Of().SetBlock(false);
  }
}

void PanelPopSlot::OnBtnRockClick() {
  if (rolling_) return;
  StartRoll();
}

void PanelPopSlot::StartRoll() {
  const int count = ChooseAward();
  drawn = count;
  AnalyicLogic::logSlots(count);
  if (BtnRock) BtnRock->SetInteractable(false);  // one pull per opening
  RollAni(count, [this, count] { GetCoin(count); });
}

int PanelPopSlot::ChooseAward() {
  const auto& slots = TemplateManager::Instance().GetSlotTemplate();
  const std::vector<float> weights = DrawOdds::SlotWeights(slots);
  const float r = engine().random().Range(0.0f, DrawOdds::Total(weights));
  // NOTE: r may equal the total; the last payout takes it, so a pull never pays nothing.
  const std::size_t k = DrawOdds::Pick(weights, r);
  // The weights and the payouts are both built from the same rows, so one index fits both. kNone
  // must be caught before indexing; it becomes a payout of 0.
  return k == DrawOdds::kNone ? 0 : DrawOdds::SlotPayouts(slots)[k];
}

void PanelPopSlot::RollAllChild(engine::Sequence& sequence, int count, float duration,
                                engine::Ease ease) {
  if (!CellSlotAward) return;
  engine::GameObject* cell = CellSlotAward;
  // The number is set when the sequence reaches this step, not while it is being built; set
  // directly, the last row would overwrite all the others before anything moved.
  sequence.AppendCallback([this, count] {
    if (CellText) CellText->SetText(std::to_string(count));
  });
  // The cell slides down to -145 and is then put at +145, so the following pass enters from above.
  // A middle pass thus covers 290 units, the opening one only 145 from the centre.
  sequence.Append(engine::LocalMoveYTo(*cell, -kReelTravel, duration).SetEase(ease));
  sequence.AppendCallback([cell] {
    engine::RectTransform& t = cell->transform();
    t.SetLocalPosition({t.localPosition().x, kReelTravel});
  });
}

void PanelPopSlot::RollAni(int count, std::function<void()> callback) {
  engine::PanelManager::Of().SetBlock(true);
  rolling_ = true;
  roll_.Kill();
  roll_ = engine::TweenManager::Of().NewSequence();
  roll_.SetUpdate(true);
  RollAllChild(roll_, kOpeningNumber, kOpeningSeconds, engine::Ease::InCubic);
  // The reel shows the whole table twice, whatever was drawn. With 5 rows that is 10 steps of 0.1
  // s, so with the 0.3 s opening and the 1 s stop a roll takes 2.3 s.
  for (int pass = 0; pass < 2; ++pass) {
    for (const SlotTemplate& row : TemplateManager::Instance().GetSlotTemplate())
      RollAllChild(roll_, row.magnification, kStepSeconds, engine::Ease::Linear);
  }
  roll_.AppendCallback([this, count] {
    if (CellText) CellText->SetText(std::to_string(count));
  });
  if (CellSlotAward)
    roll_.Append(
        engine::LocalMoveYTo(*CellSlotAward, 0, kStopSeconds).SetEase(engine::Ease::OutElastic));
  // rolling_ must be false before the callback runs: GetCoin closes the panel, and OnClose would
  // otherwise kill the sequence that is still executing this step.
  roll_.AppendCallback([this, callback = std::move(callback)] {
    rolling_ = false;
    engine::PanelManager::Of().SetBlock(false);
    if (callback) callback();
  });
}

void PanelPopSlot::GetCoin(int count) {
  engine::PanelManager::Of().SetBlock(false);
  auto data = std::make_shared<PanelPopAwardData>();
  data->AwardDataList = {AwardData::Init(GEnumAward::Diamond, count)};
  data->canCollect = true;
  engine::PanelManager::Of().Open<PanelPopAward>(data);
  Close();
}

}  // namespace game
