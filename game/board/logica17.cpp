/*
 * Scatters balls that pass through the item, whose own image is switched off in favour of the
 * attached effect.
 */
#include "game/board/logica17.h"

#include "engine/ui/image.h"
#include "game/board/block.h"
#include "game/board/board_ball.h"
#include "game/board/logica_kit.h"

namespace game {

void Logica17::Initialize(int32_t type) {
  Logica::Initialize(type);
  AttachEfx("efx_ui_buffscattering");
  if (block && block->blockImage) block->blockImage->SetEnabled(false);
}

void Logica17::OnTrigger(engine::GameObject& other) {
  BoardBall* ball = LogicaKit::BallOf(other);
  if (!ball) return;
  // isAttected is not tested first, so a second ball is scattered too.
  ball->Scattering();
  isAttected = true;
}

bool Logica17::OnCollision(int32_t /*life*/) {
  return false;
}

}  // namespace game
