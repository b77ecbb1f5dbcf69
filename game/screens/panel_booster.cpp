/*
 * Plays the streak gauge as a chain of tween sequences. OnOpen puts the widgets back to their
 * starting state, and Init, run once the panel is shown, slides the gauge in and hands over to the
 * raise, drop or announce step for the panel's type. Each step replaces the shared sequence and
 * ends in Close(), the announcement by way of the icon pop. The raise and drop steps also change
 * the saved level, and streakCounted_ keeps Skip() from changing it a second time.
 */
#include "game/screens/panel_booster.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/rect_transform.h"
#include "engine/core/scene.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/image_tweens.h"
#include "engine/ui/text.h"
#include "game/board/particle_manager.h"
#include "game/data/game_config.h"
#include "game/data/save_manager.h"
#include "game/screens/end_widgets.h"

namespace game {

using end_widgets::Find;
using end_widgets::SetActive;
using end_widgets::Text;

namespace {

constexpr float kSlideSeconds = 1.0f;
constexpr float kSlideHold = 0.3f;
constexpr float kRaiseSeconds = 0.8f;
constexpr float kShakeSeconds = 0.3f;
constexpr int kShakeLoops = 6;
constexpr float kShakeBelowRest = 15.0f;  // degrees past the top level's rest
constexpr float kHold = 1.0f;
constexpr float kGrowScale = 1.3f;
constexpr float kGrowSeconds = 0.3f;
constexpr float kIconPopSeconds = 0.5f;
// Effect orders around the panel's own.
constexpr int kBelowPanel = -10;
constexpr int kAbovePanel = 10;

bool IsTopLevel(int level) {
  return level >= PanelBooster::kTopLevel;
}

}  // namespace

float PanelBooster::Fill(int level) {
  // A fifth of the gauge for each level: level 3 fills 0.6. The clamp matters at the top, where
  // RaiseStep() asks for level 6 and has to get 1.
  return std::clamp(0.2f * static_cast<float>(level), 0.0f, 1.0f);
}

void PanelBooster::OnInit() {
  DataAs<PanelBoosterData>();
  engine::GameObject& body = gameObject();
  BoosterLayout = body.Find("BoosterLayout");
  WheelGray = Find<engine::Image>(body, "WheelGray");
  arrow = body.Find("arrow");
  BoosterBg = body.Find("BoosterBg");
  eff_booster_sweat = body.Find("eff_booster_sweat");
  TextCenter = Find<engine::Text>(body, "TextCenter");
  BtnSkip = Find<engine::Button>(body, "BtnSkip");
  IconShow = Find<engine::Image>(body, "IconShow");
  if (BtnSkip) BtnSkip->AddListener([this] { Skip(); });
  // Taken once, before an animation has moved the gauge. Only the x is used later; the height
  // comes from kOutOfViewY and the slide's target.
  if (BoosterLayout) layoutRest_ = BoosterLayout->transform().position();
  // Recorded before the first fade, so that OnOpen can undo the fade that ended the previous
  // showing.
  alphas_ = end_widgets::Alphas(body);
}

void PanelBooster::OnOpen(const std::shared_ptr<engine::PanelData>& /*data*/) {
  // The panel is kept between opens: start each one from the layout's own state.
  KillTweens();
  // This has to follow the kill: a fade still running would write over the restored alphas.
  end_widgets::RestoreAlphas(alphas_);
  streakCounted_ = false;
  // The level as it stands before a step changes it; Init() copies it into beforeLevel.
  DataAs<PanelBoosterData>().boosterlevel = SaveManager::GetBooseterLevel();
  SetActive(BtnSkip, SaveManager::GetBool(GameConfig::SKIPBOOSTER, false));
  SetActive(eff_booster_sweat, false);
  SetActive(IconShow, false);
  SetNeedle(0);
  SetFill(0);
  if (BoosterLayout) {
    BoosterLayout->transform().SetLocalScale({1, 1});
    // Parked out of view already here, or the gauge would stand at its place during the show
    // animation and then jump down for the slide.
    BoosterLayout->transform().SetPosition({layoutRest_.x, kOutOfViewY});
  }
}

void PanelBooster::OnShowCompleted() {
  Init();
}

void PanelBooster::OnClose() {
  KillTweens();
}

// Killing the two sequences is not enough: the fade of the whole panel is started from a callback,
// outside them, so the tweens are also killed by target, graphic by graphic.
void PanelBooster::KillTweens() {
  sequence_.Kill();
  icon_.Kill();
  engine::TweenManager& tweens = engine::TweenManager::Of();
  if (arrow) tweens.KillAll(engine::Handle<engine::Object>(&arrow->transform()));
  if (WheelGray) tweens.KillAll(engine::Handle<engine::Object>(WheelGray));
  if (BoosterLayout) tweens.KillAll(engine::Handle<engine::Object>(&BoosterLayout->transform()));
  if (IconShow) tweens.KillAll(engine::Handle<engine::Object>(&IconShow->transform()));
  for (auto& [graphic, alpha] : alphas_) tweens.KillAll(engine::Handle<engine::Object>(graphic));
  // The handles test false for an effect that is already gone, so only living ones are destroyed.
  for (engine::Handle<engine::GameObject>& efx : effects_) {
    if (efx) efx->scene().Destroy(*efx);
  }
  effects_.clear();
}

void PanelBooster::Skip() {
  if (!SaveManager::GetBool(GameConfig::SKIPBOOSTER, false)) return;
  // Skipped during the slide-in: the stage was still won or lost, so the streak moves as the
  // gauge would have moved it.
  if (!streakCounted_) {
    // Start has no branch, since announcing a booster leaves the streak as it is.
    const BoosterType type = DataAs<PanelBoosterData>().boosterType;
    if (type == BoosterType::Win) SaveManager::AddBoosterLevel();
    if (type == BoosterType::Lose) SaveManager::ClearBooseterLevel();
    streakCounted_ = true;
  }
  Close();
}

void PanelBooster::SetNeedle(float degrees) {
  if (arrow) arrow->transform().SetLocalRotation(degrees);
}

void PanelBooster::SetFill(float amount) {
  if (WheelGray) WheelGray->SetFillAmount(amount);
}

// The old sequence is killed before its handle is overwritten; otherwise it would run on beside
// the new one with nothing left to stop it.
void PanelBooster::NewSequence(engine::Sequence& sequence) {
  sequence.Kill();
  sequence = engine::TweenManager::Of().NewSequence();
  sequence.SetUpdate(true).SetTarget(engine::Handle<engine::Object>(&gameObject()));
}

void PanelBooster::Init() {
  PanelBoosterData& data = DataAs<PanelBoosterData>();
  beforeLevel = data.boosterlevel;
  const int level = SaveManager::GetBooseterLevel();
  switch (data.boosterType) {
    case BoosterType::Win:
      if (TextCenter) TextCenter->SetText(Text("win_streak_faq_title"));
      // The gauge slides in at the level before the win, and RaiseStep() moves it on. At level 3
      // that is 5 half segments, -90 degrees.
      SetNeedle(-18.0f * static_cast<float>(NeedleSteps(level)));
      SetFill(Fill(level));
      SlideIn(&PanelBooster::RaiseStep);
      break;
    case BoosterType::Lose:
      if (TextCenter) TextCenter->SetText(Text("common_lose"));
      SetNeedle(RestAngle(level));
      SetFill(Fill(level));
      SlideIn(&PanelBooster::DropStep);
      break;
    case BoosterType::Start:
      // The needle and fill stay at the zero OnOpen gave them, because AnnounceStep() runs them up
      // from there.
      SlideIn(&PanelBooster::AnnounceStep);
      if (TextCenter) TextCenter->SetText(Text("win_streak_booster_title"));
      break;
  }
}

// Runs `step` after one second of sliding and the 0.3 second hold. Without a gauge only the hold
// is left, so the step still comes and the panel still closes.
void PanelBooster::SlideIn(void (PanelBooster::*step)()) {
  NewSequence(sequence_);
  if (BoosterLayout) {
    BoosterLayout->transform().SetPosition({layoutRest_.x, kOutOfViewY});
    sequence_.Append(engine::MoveTo(*BoosterLayout, {layoutRest_.x, 0}, kSlideSeconds));
  }
  sequence_.AppendInterval(kSlideHold).AppendCallback([this, step] { (this->*step)(); });
}

void PanelBooster::AppendFadeOut(engine::Sequence& sequence, std::function<void()> then) {
  // `then` has to run in either case, as it is what closes the panel or brings up the icon.
  if (!BoosterLayout) {
    sequence.AppendCallback(std::move(then));
    return;
  }
  // The whole panel fades out while the gauge grows.
  sequence.AppendCallback([this] { end_widgets::FadeAll(gameObject(), 0, kGrowSeconds); });
  sequence.Append(engine::ScaleTo(*BoosterLayout, kGrowScale, kGrowSeconds)
                      .SetEase(engine::Ease::InBack)
                      .OnComplete(std::move(then)));
}

void PanelBooster::RaiseStep() {
  const int level = SaveManager::GetBooseterLevel();
  const int k = NeedleSteps(level);
  if (TextCenter) TextCenter->SetText(Text("win_streak_faq_title"));
  NewSequence(sequence_);
  // The level is captured by value because the saved one is raised at the end of this method,
  // while the sequence still needs the old one.
  sequence_.AppendCallback([this, k, level] {
    SetNeedle(-18.0f * static_cast<float>(k));
    SetFill(Fill(level));
  });
  if (arrow) {
    if (IsTopLevel(level)) {
      // Nothing left to raise: the needle strains against the end of the gauge.
      sequence_.AppendCallback([this] {
        SetActive(eff_booster_sweat, true);
        if (eff_booster_sweat)
          ParticleManager::ChangeSortingOrder(*eff_booster_sweat, layer() + kAbovePanel, false);
      });
      // The swing goes from -162 to -177 degrees. Six legs of 0.3 seconds take 1.8 seconds, and
      // the even number brings the needle back to its rest.
      sequence_.Append(
          engine::RotateTo(*arrow, RestAngle(kTopLevel) - kShakeBelowRest, kShakeSeconds)
              .SetEase(engine::Ease::OutQuart)
              .SetLoops(kShakeLoops, engine::LoopType::Yoyo));
    } else {
      // The odd multiple is the rest of the next level: from level 2 the needle goes from -54 to
      // -90 degrees, which is RestAngle(3).
      sequence_.Append(
          engine::RotateTo(*arrow, -18.0f * static_cast<float>(2 * level + 1), kRaiseSeconds)
              .SetEase(engine::Ease::OutBounce));
    }
  }
  if (WheelGray) {
    // Joined to the needle's tween so both move together; with no needle there is nothing to join,
    // so the fill takes its own place in the sequence.
    auto grow = engine::FillTo(*WheelGray, Fill(level + 1), kRaiseSeconds);
    if (arrow)
      sequence_.Join(grow);
    else
      sequence_.Append(grow);
  }
  sequence_.AppendInterval(kHold);
  AppendFadeOut(sequence_, [this] { Close(); });
  // Saved as the raise starts, not when it ends, so closing during the animation keeps the win.
  // The flag then tells Skip() that the streak has moved.
  SaveManager::AddBoosterLevel();
  streakCounted_ = true;
}

void PanelBooster::DropStep() {
  const int level = SaveManager::GetBooseterLevel();
  // Each half segment takes 0.2 seconds: level 3 falls through 5 of them in one second. At level 0
  // the time is zero, and the step only holds and closes.
  const float seconds = static_cast<float>(NeedleSteps(level)) * 0.2f;
  if (TextCenter) TextCenter->SetText(Text("common_lose"));
  NewSequence(sequence_);
  sequence_.AppendCallback([this, level] {
    SetNeedle(RestAngle(level));
    SetFill(Fill(level));
  });
  if (seconds > 0) {
    if (arrow)
      sequence_.Append(engine::RotateTo(*arrow, 0, seconds).SetEase(engine::Ease::OutBounce));
    if (WheelGray) {
      auto empty = engine::FillTo(*WheelGray, 0, seconds);
      if (arrow)
        sequence_.Join(empty);
      else
        sequence_.Append(empty);
    }
  }
  sequence_.AppendInterval(kHold).AppendCallback([this] { Close(); });
  // Cleared only after `level` was read above, since the animation still starts from the lost
  // streak's height.
  SaveManager::ClearBooseterLevel();
  streakCounted_ = true;
}

void PanelBooster::GlowAtIcon(int level) {
  // The icons are the children in level order, level 1 being child 0. A level with no icon, such
  // as 0, gets no glow.
  if (!BoosterBg || level < 1 || static_cast<std::size_t>(level) > BoosterBg->childCount()) return;
  engine::GameObject* icon = BoosterBg->child(static_cast<std::size_t>(level - 1));
  if (engine::RectTransform* efx = ParticleManager::Instance().PlayParticle(
          "efx_booster_glow", true, 1.0f, layer() + kAbovePanel)) {
    efx->SetPosition(icon->transform().position());
  }
}

void PanelBooster::AnnounceStep() {
  const int level = SaveManager::GetBooseterLevel();
  const int k = NeedleSteps(level);
  const float seconds = static_cast<float>(k) * 0.2f;
  if (TextCenter) TextCenter->SetText(Text("win_streak_booster_title"));
  const char* lighting = level < 3 ? "efx_booster_lighting_1" : "efx_booster_lighting_2";
  if (engine::RectTransform* efx =
          ParticleManager::Instance().PlayParticle(lighting, true, 0.5f, layer() + kBelowPanel)) {
    if (BoosterLayout) efx->SetPosition(BoosterLayout->transform().position());
  }
  NewSequence(sequence_);
  auto glow = [this, level] { GlowAtIcon(level); };
  if (WheelGray) {
    // The glow waits for the end of the fill. At level 2 the fill reaches 0.4 and the needle -54
    // degrees, both in 0.6 seconds.
    sequence_.Append(engine::FillTo(*WheelGray, Fill(level), seconds)
                         .SetEase(engine::Ease::OutBounce)
                         .OnComplete(glow));
  } else {
    sequence_.AppendCallback(glow);
  }
  if (arrow) {
    sequence_.Join(engine::RotateTo(*arrow, -18.0f * static_cast<float>(k), seconds)
                       .SetEase(engine::Ease::OutBounce));
  }
  sequence_.AppendInterval(kHold);
  AppendFadeOut(sequence_, [this, level] { IconShowStep(level); });
}

void PanelBooster::IconShowStep(int level) {
  if (engine::RectTransform* efx = ParticleManager::Instance().PlayParticle(
          "efx_booster_lighting", false, 0, layer() + kAbovePanel)) {
    efx->SetPosition({0, 0});
    // Kept so that KillTweens() can destroy it when the panel closes or opens again.
    effects_.emplace_back(&efx->gameObject());
  }
  if (!IconShow) {
    Close();
    return;
  }
  if (BoosterBg && level >= 1 && static_cast<std::size_t>(level) <= BoosterBg->childCount()) {
    // The pop-up borrows the picture of the level's icon on the gauge; if there is none, it keeps
    // the sprite it has.
    if (auto* source =
            BoosterBg->child(static_cast<std::size_t>(level - 1))->GetComponent<engine::Image>()) {
      IconShow->SetSprite(source->sprite());
    }
  }
  // The icon draws with the lighting, above the faded panel.
  if (auto* canvas = IconShow->gameObject().GetComponent<engine::Canvas>()) {
    canvas->SetOverrideSorting(true);
    canvas->SetSortingOrder(layer() + kAbovePanel);
  }
  // The panel's fade may still hold the icon's alpha for a last step.
  engine::TweenManager::Of().KillAll(engine::Handle<engine::Object>(IconShow));
  IconShow->SetAlpha(1);
  IconShow->gameObject().SetActive(true);
  IconShow->transform().SetPosition({0, 0});
  IconShow->transform().SetLocalScale({0, 0});
  NewSequence(icon_);
  // Two legs of half a second: the icon grows from nothing, shrinks back, and the panel closes
  // after one second.
  icon_.Append(engine::ScaleTo(IconShow->gameObject(), 1.0f, kIconPopSeconds))
      .SetLoops(2, engine::LoopType::Yoyo);
  icon_.OnComplete([this] { Close(); });
}

}  // namespace game
