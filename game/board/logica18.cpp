#include "game/board/logica18.h"

namespace game {

void Logica18::OnBreaked(engine::GameObject* /*collision*/) {}

}  // namespace game
