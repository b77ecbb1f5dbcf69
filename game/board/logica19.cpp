#include "game/board/logica19.h"

namespace game {

void Logica19::Initialize(int32_t /*type*/) {}

bool Logica19::OnCollision(int32_t /*life*/) {
  return false;
}

void Logica19::OnBreaked(engine::GameObject* /*collision*/) {}

}  // namespace game
