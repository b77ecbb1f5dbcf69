/*
 * Lands the balls that enter the floor while it is a trigger, and counts hits while it is solid.
 * The collider's trigger flag is itself the mode: StartBoosterBounce clears it, and
 * EndBoosterBounce sets it again after the last counted hit, on an outside call or on destruction.
 * Awake, Start and StartBoosterBounce each run FindParts, so the booster does not depend on which
 * of them comes first.
 */
#include "game/level/bottom_land.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/collision2d.h"
#include "engine/ui/text.h"
#include "game/board/board_host.h"
#include "game/level/ball.h"
#include "game/level/level_effects.h"
#include "game/level/screen_lookup.h"

namespace game {

void BottomLand::Awake() {
  FindParts();
}

void BottomLand::Start() {
  FindParts();
  if (!panelGame) panelGame = FindInScreen<BoardHost>(gameObject());
}

void BottomLand::FindParts() {
  // The trigger flag is set only when the collider is first found: a later FindParts during the
  // booster must not open the solid floor.
  if (!mCollider) {
    mCollider = gameObject().GetComponent<engine::Collider2D>();
    if (!mCollider) mCollider = &gameObject().AddComponent<engine::BoxCollider2D>();
    if (auto* c = mCollider.Get()) c->SetTrigger(true);  // a floor starts as a trigger
  }
  if (!ImgShell) ImgShell = FindWidget(gameObject(), "ImgShell");
  if (!TextShell) TextShell = FindWidgetComponent<engine::Text>(gameObject(), "TextShell");
}

engine::Collider2D* BottomLand::collider() const {
  return mCollider.Get();
}

engine::GameObject* BottomLand::safeLine() const {
  return efxSafeLine.Get();
}

bool BottomLand::isSolid() const {
  const engine::Collider2D* c = mCollider.Get();
  return c && !c->isTrigger();
}

void BottomLand::ShowShell(bool on) {
  if (ImgShell) ImgShell->SetActive(on);
}

void BottomLand::StartBoosterBounce(int bounces) {
  FindParts();
  BounceNum = bounces;
  if (auto* c = mCollider.Get()) c->SetTrigger(false);
  // NOTE: a restart replaces the running safety line; keeping both would leave the first one
  // on screen for good, since only the newest is removed when the booster ends.
  if (auto* old = efxSafeLine.Get()) old->scene().Destroy(*old);
  const int layer = panelGame ? panelGame->layer() : 0;
  efxSafeLine =
      PlayLevelEffectAt("efx_game_safeline", transform().position(), layer + kSafeLineOrderOffset);
  ShowShell(true);
  if (TextShell) TextShell->SetText(std::to_string(bounces));
}

void BottomLand::EndBoosterBounce() {
  // OnDestroy also comes through here, when the collider may be going with its object; one being
  // destroyed is left alone.
  if (auto* c = mCollider.Get(); c && !c->isBeingDestroyed()) c->SetTrigger(true);
  if (auto* line = efxSafeLine.Get()) line->scene().Destroy(*line);
  efxSafeLine.Reset();
  ShowShell(false);
}

void BottomLand::OnDestroy() {
  EndBoosterBounce();
}

void BottomLand::OnTriggerEnter2D(engine::Collider2D& other) {
  if (Ball* ball = other.gameObject().GetComponent<Ball>()) ball->Arrived();
}

void BottomLand::OnCollisionEnter2D(const engine::Collision2D& /*collision*/) {
  // A hit reported after the floor became a trigger again does not count.
  if (!isSolid()) return;
  BounceNum -= 1;
  // With 2 hits left, the first shows 1 and returns; the second brings BounceNum to 0 and ends the
  // booster.
  if (BounceNum >= 1) {
    if (TextShell) TextShell->SetText(std::to_string(BounceNum));
    return;
  }
  EndBoosterBounce();
}

}  // namespace game
