#include "game/board/logica10.h"

namespace game {

// The fixed brick keeps no link to its record.
void Logica10::Initialize(int32_t /*type*/) {}

}  // namespace game
