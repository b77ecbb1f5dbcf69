#include "game/board/logica25.h"

namespace game {

void Logica25::Initialize(int32_t /*type*/) {}

void Logica25::OnTrigger(engine::GameObject& /*other*/) {}

bool Logica25::OnCollision(int32_t /*life*/) {
  return false;
}

void Logica25::OnBreaked(engine::GameObject* /*collision*/) {}

}  // namespace game
