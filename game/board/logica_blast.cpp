/*
 * Runs the shared life of a blast brick, with the subclass supplying the look and the event.
 * Initialize attaches the glyph; OnBreaked saves position and cell, plays the effect, breaks the
 * brick and sends the event last, from the saved cell.
 */
#include "game/board/logica_blast.h"

#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "game/board/block.h"
#include "game/board/board_host.h"
#include "game/board/logica_kit.h"
#include "game/board/particle_manager.h"

namespace game {

void LogicaBlast::Initialize(int32_t type) {
  Logica::Initialize(type);
  const Look l = look();
  engine::GameObject* glyph = AttachEfx(l.glyph);
  if (l.cross) LogicaKit::ShowArms(glyph, l.glyph, l.horizontal, l.vertical);
}

void LogicaBlast::OnBreaked(engine::GameObject* /*collision*/) {
  if (broken_ || !block) return;
  // Set before anything else runs, so a repeated break returns above.
  broken_ = true;
  const Look l = look();
  // Everything the blast needs is read before the brick goes back to the pool.
  const engine::Vec2 at = block->transform().position();
  const int32_t x = LogicaKit::CellX(*block);
  const int32_t y = LogicaKit::CellY(*block);
  const BoardHost* screen = host();
  // With a screen on layer 5, an over-board effect gets order 15.
  const int order = l.overBoard ? (screen ? screen->layer() : ParticleManager::kBoardOrder) + 10
                                : ParticleManager::kBoardOrder;

  if (engine::RectTransform* fx = _particleManager->PlayParticle(l.blast, true, 1, order))
    fx->SetPosition(at);
  DefaultBreak();
  LogicaKit::PlaySound(l.sound);
  Blast(x, y);
}

}  // namespace game
