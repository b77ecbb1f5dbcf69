/*
 * Asks for confirmation and hands the answer back through the panel's on-closed action. Ask opens
 * the panel with that action; OnOpen resets yes_, OnBtnYes or OnBtnNo sets it and closes, and the
 * action then reads it to decide whether onYes runs. While CanShowBooster holds, two looping
 * tweens drain the gauge and swing the arrow; StopDraining ends them at close, and again before an
 * open sets them up.
 */
#include "game/screens/panel_pop_affirm.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/image_tweens.h"
#include "engine/ui/panel_manager.h"
#include "engine/ui/text.h"
#include "game/data/cs_text.h"
#include "game/data/save_manager.h"
#include "game/data/text_utils.h"
#include "game/screens/end_widgets.h"

namespace game {

using end_widgets::Find;

void PanelPopAffirm::OnInit() {
  DataAs<PanelPopAffirmData>();
  SetFirstFocus({"BtnNo"});
  engine::GameObject& body = gameObject();
  BoosterWheel = body.Find("BoosterWheel");
  ImgWheelGray = Find<engine::Image>(body, "ImgWheelGray");
  ObjArrow = body.Find("ObjArrow");
  TextTitle = Find<engine::Text>(body, "TextTitle");
  TextCenter = Find<engine::Text>(body, "TextCenter");
  if (auto* yes = Find<engine::Button>(body, "BtnYes")) yes->AddListener([this] { OnBtnYes(); });
  if (auto* no = Find<engine::Button>(body, "BtnNo")) no->AddListener([this] { OnBtnNo(); });
}

void PanelPopAffirm::OnOpen(const std::shared_ptr<engine::PanelData>& /*data*/) {
  yes_ = false;
  StopDraining();
  const bool atStake = SaveManager::CanShowBooster();
  end_widgets::SetActive(BoosterWheel, atStake);
  if (!atStake) return;
  const int level = SaveManager::GetBooseterLevel();
  if (ObjArrow) {
    // Each level is a step of 36 degrees, less half a step: level 1 starts at -18, level 3 at -18
    // * 5 = -90. Level 0 would make the factor -1, so max holds it at 0.
    ObjArrow->transform().SetLocalRotation(-18.0f * static_cast<float>(std::max(0, 2 * level - 1)));
    engine::RotateTo(*ObjArrow, 0, 1)
        .SetEase(engine::Ease::OutBounce)
        .SetLoops(-1, engine::LoopType::Yoyo)
        .SetUpdate(true);
  }
  if (ImgWheelGray) {
    // Each level fills a fifth of the gauge: level 3 gives 0.6, level 5 a full one.
    ImgWheelGray->SetFillAmount(0.2f * static_cast<float>(level));
    engine::FillTo(*ImgWheelGray, 0, 1)
        .SetEase(engine::Ease::OutBounce)
        .SetLoops(-1, engine::LoopType::Yoyo)
        .SetUpdate(true);
  }
}

namespace {

// `text` when given; otherwise the widget's own key again (an earlier opener may have put
// its text there: the panel is kept between opens).
void ShowText(engine::Text* widget, const std::string& text) {
  if (!widget) return;
  if (!text.empty()) {
    widget->SetText(text);
  } else if (CSText* key = widget->gameObject().GetComponent<CSText>()) {
    // A widget without a CSText keeps the text it has.
    TextUtils::SetMulitText(*widget, key->id);
  }
}

}  // namespace

void PanelPopAffirm::OnShow() {
  const PanelPopAffirmData& data = DataAs<PanelPopAffirmData>();
  ShowText(TextTitle, data.strTitle);
  ShowText(TextCenter, data.strDes);
}

void PanelPopAffirm::OnClose() {
  StopDraining();
}

void PanelPopAffirm::StopDraining() {
  // The tweens loop with a count of -1 and have no end of their own, so they must be killed here
  // or they would run on after the close.
  if (ObjArrow) engine::TweenManager::Of().KillAll(engine::Handle<engine::Object>(ObjArrow));
  if (ImgWheelGray)
    engine::TweenManager::Of().KillAll(engine::Handle<engine::Object>(ImgWheelGray));
}

PanelPopAffirm* PanelPopAffirm::Ask(std::shared_ptr<PanelPopAffirmData> data,
                                    std::function<void()> onYes) {
  engine::PanelManager& panels = engine::PanelManager::Of();
  // With no data given both strings are empty, so ShowText falls back to the widgets' own keys.
  if (!data) data = std::make_shared<PanelPopAffirmData>();
  return panels.Open<PanelPopAffirm>(
      std::move(data), engine::PanelLevel::Common, [onYes = std::move(onYes)] {
        // The answer is read from the panel after it closes, so both button handlers must set yes_
        // before calling Close. An empty onYes is allowed; Yes then only closes.
        PanelPopAffirm* self = engine::PanelManager::Of().Get<PanelPopAffirm>();
        if (self && self->yes_ && onYes) onYes();
      });
}

void PanelPopAffirm::OnBtnYes() {
  yes_ = true;
  Close();
}

void PanelPopAffirm::OnBtnNo() {
  yes_ = false;
  Close();
}

}  // namespace game
