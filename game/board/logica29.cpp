#include "game/board/logica29.h"

#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "game/board/block.h"
#include "game/board/logica_kit.h"

namespace game {

// Called twice (before the shape and by it); the record is not linked.
void Logica29::Initialize(int32_t /*type*/) {
  if (block && block->TxtLife) block->TxtLife->gameObject().SetActive(false);
}

void Logica29::OnTrigger(engine::GameObject& other) {
  if (hit || !block || !LogicaKit::BallOf(other)) return;
  hit = true;
  block->transform().SetPivot({0.5f, 0.5f});
}

}  // namespace game
