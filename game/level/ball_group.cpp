/*
 * Fires a volley step by step and tracks its balls until they are finished. ShootBall stores the
 * volley in `firing_` and starts FiringRoutine, which for each step takes a ball from the
 * controller's pool, prepares and launches it, and adds its handle to `balls`. RemoveBall takes
 * finished balls out of that list and shows the controller's count of those back. Because progress
 * lives in `firing_` and not in the routine, a stopped routine can be replaced by a new one
 * without losing its place.
 */
#include "game/level/ball_group.h"

#include <algorithm>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/events/event_bus.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/data/save_manager.h"
#include "game/data/template_manager.h"
#include "game/level/ball.h"
#include "game/level/ball_pool.h"
#include "game/level/ball_skin.h"
#include "game/level/launcher_host.h"
#include "game/level/level_effects.h"
#include "game/level/level_events.h"
#include "game/level/screen_lookup.h"

namespace game {

void BallGroup::Awake() {
  FindWidgets();
}

void BallGroup::FindWidgets() {
  // The flag is set before the lookups, so a missing widget is logged once and not searched for
  // again, whichever of Awake, Start or InitBallSkin comes first.
  if (widgetsFound_) return;
  widgetsFound_ = true;
  // NOTE: looked up before any ball is fired: balls are children of the launcher and have an
  // "Efx" child of their own.
  BallUI = FindWidget(gameObject(), "BallUI");
  ballImage_ = BallUI ? BallUI->GetComponent<engine::Image>() : nullptr;
  ballNumText = FindWidgetComponent<engine::Text>(gameObject(), "ballNumText");
  Efx = FindWidget(gameObject(), "Efx");
  BallArrivedUI = FindWidget(gameObject(), "BallArrivedUI");
  arrivedImage_ = BallArrivedUI ? BallArrivedUI->GetComponent<engine::Image>() : nullptr;
  ballArrivedNumText = FindWidgetComponent<engine::Text>(gameObject(), "ballArrivedNumText");
  if (!BallUI) engine::Log::Error("[BallGroup] the screen has no widget 'BallUI'");
}

void BallGroup::FindController() {
  if (!controller) controller = FindInScreen<LauncherHost>(gameObject());
}

void BallGroup::Start() {
  FindWidgets();
  FindController();
  engine::EventBus::Of().Register<OnBallSkinEvent>(this,
                                                   [this](OnBallSkinEvent&) { InitBallSkin(); });
  // Cleared before drawing, so skill balls left in the save don't make the launcher start with the
  // glow in place of the ball.
  SaveManager::ClearSkillBalls();
  InitBallSkin();
}

// When the launcher is first shown `firing_.active` is false and nothing starts. The IsRunning
// test keeps two routines from advancing the same `firing_`, which would fire balls too close
// together.
void BallGroup::OnEnable() {
  // Firing stopped by hiding the launcher goes on where it stopped.
  if (firing_.active && !engine().scene().routines().IsRunning(shooting)) {
    shooting = StartRoutine(FiringRoutine());
  }
}

void BallGroup::OnDestroy() {
  engine::EventBus::Of().UnregisterAll(this);
}

void BallGroup::InitBallSkin() {
  FindWidgets();
  // The old glow goes first, or repeated redraws would stack glows on top of each other.
  ClearEfx();
  const bool skillPending = !SaveManager::GetSkillBalls().empty();
  if (const BallTemplate* skin = CurrentBallTemplate()) {
    for (engine::Image* image : {ballImage_, arrivedImage_}) {
      if (!image) continue;
      image->SetSprite(skin->img);
      image->transform().SetLocalScale({skin->ballScale, skin->ballScale});
    }
  }
  // The plain ball and the glow take turns: a pending skill hides the image, otherwise the image
  // shows alone.
  if (ballImage_) ballImage_->SetEnabled(!skillPending);
  if (skillPending && Efx) {
    PlayLevelEffect("eff_skill_icon_power", *Efx, {0, 0}, kSkillGlowScale, kSkillGlowOrder);
  }
}

void BallGroup::ClearEfx() {
  if (Efx) DestroyChildren(*Efx);
}

float BallGroup::BallUIHeight() const {
  return BallUI ? BallUI->transform().position().y : 0;
}

void BallGroup::PlaceAt(engine::GameObject* widget, engine::Vec2 world) {
  if (!widget) return;
  widget->transform().SetPosition(world);
  KeepCountInside(*widget);
}

// The count under the ball stays inside the board: by a wall it slides inward, so "x100" never
// sits flush against the edge.
void BallGroup::KeepCountInside(engine::GameObject& widget) {
  engine::Text* count = widget.GetComponentInChildren<engine::Text>(true);
  if (!count) return;
  engine::RectTransform& t = count->transform();
  const float limit =
      std::max(0.0f, transform().rect().width / 2 - kCountMargin - t.rect().width / 2);
  const float x = widget.transform().localPosition().x;
  // Shifts the count against its widget by just the excess. On a board 720 wide with a count 80
  // wide, the limit is 360 - 24 - 40 = 296, so a widget at x = 340 gets an offset of -44 and one
  // at x = 100 gets 0. The max with 0 above keeps the clamp bounds in order when the count is
  // wider than the board; the count then sits at the centre.
  t.SetAnchoredPosition({std::clamp(x, -limit, limit) - x, t.anchoredPosition().y});
}

void BallGroup::SetInitPos() {
  PlaceAt(BallUI, {0, BallUIHeight()});
}

void BallGroup::ReSetBallUI() {
  const float y = BallUIHeight();
  PlaceAt(BallUI, {0, y});
  PlaceAt(BallArrivedUI, {0, y});
}

void BallGroup::SetArrivedBallUIPostion(float x) {
  ArrivedBallUIPostion = {x, BallUIHeight()};
  if (!BallArrivedUI) return;
  BallArrivedUI->SetActive(true);
  PlaceAt(BallArrivedUI, ArrivedBallUIPostion);
}

void BallGroup::SetBallUIPostion(bool /*arrived*/) {
  PlaceAt(BallUI, {ArrivedBallUIPostion.x, BallUIHeight()});
  if (ballArrivedNumText) ballArrivedNumText->SetText("x0");
  if (BallArrivedUI) BallArrivedUI->SetActive(false);
  if (BallUI) BallUI->SetActive(true);
}

void BallGroup::SetBallUINum(int num) {
  if (ballNumText) ballNumText->SetText("x" + std::to_string(num));
}

void BallGroup::SetBallArrivedNum(int num) {
  if (ballArrivedNumText) ballArrivedNumText->SetText("x" + std::to_string(num));
}

void BallGroup::ShootBall(int num, engine::Vec2 direction) {
  FindController();
  if (controller) controller->ResetArrivals();
  StopFiring();
  balls.clear();
  // Set after StopFiring, which clears `active`, and before StartRoutine, since the routine reads
  // its progress from here.
  firing_ = {true, 0, num, direction};
  shooting = StartRoutine(FiringRoutine());
}

engine::Routine BallGroup::FiringRoutine() {
  while (firing_.next < firing_.num) {
    // `next` moves on before the ball is fired and before the wait, so a routine restarted after
    // being stopped in the wait goes on with the following ball and repeats none. Stopped in the
    // wait after the last ball, it skips the loop and just hides BallUI.
    FireOne(firing_.next++);
    co_await engine::WaitForSeconds(kFireInterval);
  }
  firing_.active = false;
  if (BallUI) BallUI->SetActive(false);
}

void BallGroup::FireOne(int index) {
  if (!controller) {
    engine::Log::Error("[BallGroup] no level controller to take balls from");
    return;
  }
  Ball* ball = controller->GetBallPool().Take();
  // With no ball from the pool this shot is skipped, but its index is used up, so the volley is
  // one ball shorter.
  if (!ball) return;
  ball->gameObject().SetParent(&gameObject());
  ball->transform().SetPosition(BallUI ? BallUI->transform().position() : transform().position());
  const std::vector<int>& skills = SaveManager::GetSkillBalls();
  // Skills go to the first balls in order and the rest get 0: with skills {7, 2}, balls 0 and 1
  // get 7 and 2, and ball 2 gets 0.
  const int skill = index < static_cast<int>(skills.size()) ? skills[index] : 0;
  // init must come before launchBall, because it zeroes the velocity and clears `ballMoving`.
  ball->init(skill);
  ball->launchBall(firing_.direction);
  balls.emplace_back(ball);
  engine::EventBus::Of().Send(ShootBallEvent{});
}

void BallGroup::StopFiring() {
  firing_.active = false;
  if (shooting) StopRoutine(shooting);
  shooting = 0;
}

void BallGroup::RemoveBall(Ball& ball) {
  engine::Handle<Ball> handle(&ball);
  for (auto it = balls.begin(); it != balls.end(); ++it) {
    if (!(*it == handle)) continue;
    // Erasing invalidates `it`, so the method has to return without going round the loop again.
    // The count below is raised only for a ball that was in the list.
    balls.erase(it);
    FindController();
    if (!controller) return;
    SetBallArrivedNum(controller->AddArrival());
    return;
  }
}

void BallGroup::RecycleAllBall() {
  StopFiring();
  StartRoutine(RecallRoutine());
}

engine::Routine BallGroup::RecallRoutine() {
  const engine::Vec2 target =
      BallArrivedUI ? BallArrivedUI->transform().position() : ArrivedBallUIPostion;
  // Works on a copy, so changes to `balls` can't upset the loop. The balls stay listed here; each
  // leaves through RemoveBall once it is finished.
  const std::vector<engine::Handle<Ball>> recalled = balls;
  for (const engine::Handle<Ball>& handle : recalled) {
    if (Ball* ball = handle.Get()) {
      // Ends the flight first: with `ballMoving` false, Arrived ignores the ball, so a recalled
      // ball doesn't report a landing as it glides.
      ball->StopBallMove();
      ball->MoveToTargetPostion(target);
    }
  }
  co_await engine::NextFrame();
}

void BallGroup::DestoryAllBall() {
  StopFiring();
  FindController();
  // The list is emptied before any ball is given back, so AllBallArrived is already true while the
  // pool takes them.
  const std::vector<engine::Handle<Ball>> all = std::move(balls);
  balls.clear();
  if (!controller) return;
  for (const engine::Handle<Ball>& handle : all) {
    if (Ball* ball = handle.Get()) controller->GetBallPool().Give(*ball);
  }
}

void BallGroup::StopAllBall() {
  for (const engine::Handle<Ball>& handle : balls) {
    if (Ball* ball = handle.Get()) ball->StopBall();
  }
}

void BallGroup::MoveAllBall() {
  for (const engine::Handle<Ball>& handle : balls) {
    if (Ball* ball = handle.Get()) ball->MoveBall();
  }
}

}  // namespace game
