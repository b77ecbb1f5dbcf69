/*
 * Reads the brick's position for the break effect before DefaultBreak, which hides the brick and
 * detaches it from its parent.
 */
#include "game/board/logica1.h"

#include "engine/core/rect_transform.h"
#include "game/board/block.h"
#include "game/board/particle_manager.h"

namespace game {

void Logica1::OnBreaked(engine::GameObject* /*collision*/) {
  if (!block) return;
  _particleManager->PlayBlockBreakEfx(block->transform().position());
  DefaultBreak();
}

}  // namespace game
