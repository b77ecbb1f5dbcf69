#include "game/board/logica24.h"

namespace game {

void Logica24::Initialize(int32_t /*type*/) {}

void Logica24::OnTrigger(engine::GameObject& /*other*/) {}

void Logica24::OnBreaked(engine::GameObject* /*collision*/) {}

}  // namespace game
