/*
 * Helpers that dress the objects of a skin cell: tags, captions, dots, click handlers and break
 * effects. Those that take an object by pointer do nothing when it is null, so a layout may lack a
 * widget. They keep no state of their own; captions with a value go through LocalizedFormat, and
 * break effects start in PlayLevelEffect.
 */
#include "game/screens/skin_cell_look.h"

#include <vector>

#include "engine/core/game_object.h"
#include "engine/fx/particle_system.h"
#include "engine/tween/ease.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/board/particle_manager.h"
#include "game/data/language_manager.h"
#include "game/level/level_effects.h"
#include "game/screens/stage_caption.h"

namespace game::skin_look {

namespace {

constexpr float kSwingDegrees = 15;
constexpr float kSwingSeconds = 0.7f;

void Swing(engine::GameObject* tag) {
  if (!tag) return;
  tag->SetActive(true);
  engine::RectTransform& t = tag->transform();
  // A cell can be refreshed while its tag swings, and a second endless tween would compete for the
  // same rotation. The check follows SetActive so that a hidden tag still reappears.
  if (engine::TweenManager::Of().IsTweening(&t)) return;
  engine::RotateTo(t, kSwingDegrees, kSwingSeconds)
      .SetEase(engine::Ease::OutBounce)
      .SetLoops(-1, engine::LoopType::Yoyo)
      .SetUpdate(true);
}

}  // namespace

void SetActive(engine::GameObject* g, bool on) {
  if (g) g->SetActive(on);
}

void OnClick(engine::GameObject* g, std::function<void()> fn) {
  if (auto* b = g ? g->GetComponent<engine::Button>() : nullptr) b->AddListener(std::move(fn));
}

void ShowLabel(engine::GameObject* tipBest, engine::GameObject* tipHot, const std::string& label) {
  // Only turns a tag on: one left from an earlier label stays up until the caller hides it.
  if (label == "Best") Swing(tipBest);
  if (label == "Hot") Swing(tipHot);
}

void ShowTrialsLeft(engine::GameObject* btnTry, int left) {
  if (!btnTry) return;
  SetText(btnTry, LocalizedFormat("skin_btn_try_left", std::to_string(left)));
  if (auto* button = btnTry->GetComponent<engine::Button>()) button->SetInteractable(left > 0);
}

void SetText(engine::GameObject* holder, const std::string& text) {
  if (!holder) return;
  if (auto* widget = holder->GetComponentInChildren<engine::Text>(true)) widget->SetText(text);
}

void LightDots(engine::GameObject* sizeLayout, int size) {
  if (!sizeLayout) return;
  for (std::size_t i = 0; i < sizeLayout->childCount(); ++i) {
    engine::GameObject* dot = sizeLayout->child(i);
    // The signed comparison matters: a negative size darkens every dot instead of becoming a huge
    // unsigned number. With five dots, size 3 lights indexes 0 to 2 and size 9 lights all five.
    if (dot->childCount() > 0) dot->child(0)->SetActive(static_cast<int>(i) < size);
  }
}

engine::GameObject* MakeEfx(const std::string& name, engine::GameObject& parent,
                            engine::Vec2 localPosition, int order, bool inMask) {
  engine::GameObject* efx = PlayLevelEffect(name, parent, localPosition, kEfxScale, order);
  // The order is given again below because that call also carries the mask setting.
  if (efx) ParticleManager::ChangeSortingOrder(*efx, order, inMask);
  return efx;
}

void ReplayEfx(engine::GameObject& efx) {
  std::vector<engine::ParticleSystem*> systems;
  efx.GetComponentsInChildren<engine::ParticleSystem>(systems, true);
  for (engine::ParticleSystem* ps : systems) {
    // Stopped first, so a system still running from the last replay starts over.
    ps->Stop(true);
    ps->Play();
  }
}

std::string StageLockText(int stage) {
  return LocalizedFormat("common_locked_stage", std::to_string(stage));
}

std::string BallLockText(int ballId) {
  // Two lookups: ball 202 reads the text "ball_202", and that name then fills the unlock sentence.
  const std::string ball = LanguageManager::Instance().GetText("ball_" + std::to_string(ballId));
  return LocalizedFormat("skin_text_get_ball", ball);
}

}  // namespace game::skin_look
