#include "game/board/logica30.h"

#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/board/block.h"
#include "game/board/board_host.h"
#include "game/board/board_manager.h"
#include "game/board/logica_kit.h"

namespace game {

// Called twice (before the shape and by it).
void Logica30::Initialize(int32_t /*type*/) {
  if (!block) return;
  if (block->blockImage) block->blockImage->SetEnabled(false);
  if (block->TxtLife) block->TxtLife->gameObject().SetActive(false);
}

void Logica30::OnTrigger(engine::GameObject& other) {
  if (gone_ || !LogicaKit::BallOf(other)) return;
  BoardHost* screen = host();  // the give-back takes the brick off the board
  GiveBack();
  if (screen) screen->ShowGrade(kGrade, {});
}

bool Logica30::OnCollision(int32_t /*life*/) {
  return false;
}

void Logica30::OnFinish() {
  GiveBack();
}

void Logica30::OnBreaked(engine::GameObject* /*collision*/) {
  GiveBack();
}

void Logica30::GiveBack() {
  if (gone_ || !block) return;
  gone_ = true;
  _boardManager->RecycleBlock(*block);
}

}  // namespace game
