/*
 * Slides two panels over a brick and lets hits count only while they are open. Initialize records
 * the panels' closed places and later moves are measured from those, so it has to run before the
 * gate changes state. OnFinish flips isOpen, and OnCollision goes by that flag, not by where the
 * panels are.
 */
#include "game/board/logica11.h"

#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/image.h"
#include "game/board/block.h"
#include "game/board/particle_manager.h"

namespace game {

namespace {

void MovePanelX(engine::Image& panel, float x, float seconds) {
  engine::RectTransform& t = panel.transform();
  // An earlier slide is stopped first; left running, it would go on moving the panel after the new
  // place was set.
  engine::TweenManager::Of().KillAll(engine::Handle<engine::Object>(&panel.gameObject()));
  if (seconds <= 0) {
    t.SetLocalPosition({x, t.localPosition().y});
    return;
  }
  engine::LocalMoveXTo(t, x, seconds);
}

}  // namespace

// The brick has set isOpen from the id before this runs; the record is not linked.
void Logica11::Initialize(int32_t /*type*/) {
  if (!block || !block->door || !block->left || !block->righr) return;
  block->door->gameObject().SetActive(true);
  // The brick has put the panels back to closed for this brick.
  closedLeftX_ = block->left->transform().localPosition().x;
  closedRightX_ = block->righr->transform().localPosition().x;
  if (block->isOpen) SlidePanels(true, kSlideSeconds);
}

bool Logica11::OnCollision(int32_t life) {
  // A closed gate still goes through the base hook, with a hit of 0 instead of `life`.
  return Logica::OnCollision(block && block->isOpen ? life : 0);
}

void Logica11::OnFinish() {
  if (!block) return;
  block->isOpen = !block->isOpen;
  SlidePanels(block->isOpen, kSlideSeconds);
}

void Logica11::OnBreaked(engine::GameObject* /*collision*/) {
  if (!block) return;
  _particleManager->PlayBlockBreakEfx(block->transform().position());
  if (block->isOpen) SlidePanels(false, 0);
  DefaultBreak();
}

void Logica11::ShowOpen(bool open) {
  if (!block) return;
  block->isOpen = open;
  SlidePanels(open, 0);
}

void Logica11::SlidePanels(bool open, float seconds) {
  if (!block || !block->left || !block->righr) return;
  // kSlide is 80 / 3, about 26.7: panels closed at -20 and 20 open to about -46.7 and 46.7.
  // Repeated calls do not add up.
  const float aside = open ? kSlide : 0;
  MovePanelX(*block->left, closedLeftX_ - aside, seconds);
  MovePanelX(*block->righr, closedRightX_ + aside, seconds);
}

}  // namespace game
