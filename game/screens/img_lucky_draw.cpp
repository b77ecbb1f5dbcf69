/*
 * Runs the lucky draw entry: its button, its dot and its animations. Init attaches the click, sets
 * the dot and starts the drop, after which the icon turns. A click opens the draw panel, whose
 * closing callback plays the flight and sets the dot again. The animations all aim at rest
 * positions that FindWidgets stores once.
 */
#include "game/screens/img_lucky_draw.h"

#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/rect_transform.h"
#include "engine/tween/transform_tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/panel_manager.h"
#include "game/analytics/analyic_logic.h"
#include "game/data/save_manager.h"
#include "game/screens/panel_lucky_draw.h"

namespace game {

void ImgLuckyDraw::FindWidgets() {
  // The rest positions must be read only once, before anything moves: a second reading in the
  // middle of a drop would take a raised position for the rest.
  if (found_) return;
  found_ = true;
  engine::GameObject& body = gameObject();
  ImgLuckyDrawBg = body.Find("ImgLuckyDrawBg");
  if (engine::GameObject* g = body.Find("BtnLuckyDraw"))
    BtnLuckyDraw = g->GetComponent<engine::Button>();
  ImgLuckyDrawPoint = body.Find("ImgLuckyDrawPoint");
  ImgLuckyDrawFly = body.Find("ImgLuckyDrawFly");
  if (ImgLuckyDrawBg) bgRest_ = ImgLuckyDrawBg->transform().localPosition();
  if (ImgLuckyDrawFly) {
    flyRest_ = ImgLuckyDrawFly->transform().localPosition();
    ImgLuckyDrawFly->SetActive(false);
  }
}

void ImgLuckyDraw::Init() {
  FindWidgets();
  if (BtnLuckyDraw) {
    // Removing the earlier listener keeps a repeated Init from opening the panel twice on one tap.
    if (listener_ >= 0) BtnLuckyDraw->RemoveListener(listener_);
    listener_ = BtnLuckyDraw->AddListener([this] { OnBtnLuckyDrawClick(); });
  }
  CheckPoint();
  ShowAni();
}

void ImgLuckyDraw::CheckPoint() {
  FindWidgets();
  // With 3 free draws a day, a saved count of 2 shows the dot and 3 hides it.
  if (ImgLuckyDrawPoint)
    ImgLuckyDrawPoint->SetActive(SaveManager::GetLuckyDailyTime() <
                                 PanelLuckyDraw::DailyFreeDraws());
}

void ImgLuckyDraw::OnBtnLuckyDrawClick() {
  AnalyicLogic::logEvent(AnalyicType::click_lucky_draw_home);
  // NOTE: the dot is looked at again on the way back, or it would go on promising draws the
  // player has just used.
  engine::Handle<ImgLuckyDraw> self = this;
  // The callback holds a handle, not a bare this, because the entry may be gone by the time the
  // panel closes.
  engine::PanelManager::Of().Open<PanelLuckyDraw>(nullptr, engine::PanelLevel::Common, [self] {
    if (ImgLuckyDraw* entry = self.Get()) {
      entry->FlayAni();
      entry->CheckPoint();
    }
  });
}

void ImgLuckyDraw::ShowAni() {
  // Both earlier tweens are stopped first, or a second call would leave two moving the same
  // widget.
  drop_.Kill();
  turn_.Kill();
  if (ImgLuckyDrawBg) {
    engine::RectTransform& bg = ImgLuckyDrawBg->transform();
    bg.SetLocalPosition({bgRest_.x, bgRest_.y + kDropHeight});
    drop_ = engine::LocalMoveYTo(bg, bgRest_.y, kDropSeconds)
                .SetEase(engine::Ease::OutBounce)
                .SetUpdate(true);
  }
  if (!BtnLuckyDraw) return;
  engine::GameObject* icon = &BtnLuckyDraw->gameObject();
  auto startTurning = [this, icon] {
    // Starting from 0 makes -360 one whole turn, so each loop ends at the angle where the next
    // begins.
    icon->transform().SetLocalRotation(0);
    turn_ = engine::RotateTo(*icon, -360.0f, kTurnSeconds)
                .SetEase(engine::Ease::Linear)
                .SetLoops(-1)
                .SetUpdate(true);
  };
  // The icon waits for the drop to land; with no background to drop, it turns at once.
  if (ImgLuckyDrawBg) {
    drop_.OnComplete(startTurning);
  } else {
    startTurning();
  }
}

void ImgLuckyDraw::FlayAni() {
  FindWidgets();
  if (!ImgLuckyDrawFly) return;
  // An earlier flight is stopped, so its ending cannot hide the widget halfway through the new
  // one.
  fly_.Kill();
  engine::GameObject* fly = ImgLuckyDrawFly;
  fly->SetActive(true);
  // The start is set in world coordinates, while the flight ends at the stored local position.
  fly->transform().SetPosition({0, 0});
  fly_ =
      engine::LocalMoveTo(*fly, flyRest_, kFlySeconds).OnComplete([fly] { fly->SetActive(false); });
}

}  // namespace game
