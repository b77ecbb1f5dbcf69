#include "game/board/logica26.h"

#include "engine/core/rect_transform.h"
#include "game/board/block.h"
#include "game/board/board_manager.h"
#include "game/board/logica_kit.h"
#include "game/board/particle_manager.h"

namespace game {

bool Logica26::OnCollision(int32_t /*life*/) {
  ChangeType(1);
  return false;
}

void Logica26::ChangeType(int32_t type) {
  if (type != 1 || shattered_ || !block) return;
  shattered_ = true;
  // The effect is not the brick's: it plays on where the brick stood and removes itself.
  if (engine::RectTransform* ice =
          _particleManager->PlayParticle(kIceEfx, true, 1, ParticleManager::kBoardOrder)) {
    ice->SetPosition(LogicaKit::LifeNumberPosition(*block));
  }
  if (block->blockType < 2) {
    DefaultBreak();
  } else {
    _boardManager->RecycleBlock(*block);
  }
}

}  // namespace game
