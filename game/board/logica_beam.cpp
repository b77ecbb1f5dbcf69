/*
 * Takes a beam item from setup to ball contact. Initialize attaches the glyph and has the subclass
 * make its lines; a ball passing through then sends the subclass's hits, and the lines are laid
 * and flashed only if the brick is still registered afterwards.
 */
#include "game/board/logica_beam.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/rect_transform.h"
#include "engine/ui/image.h"
#include "game/board/block.h"
#include "game/board/logica_kit.h"
#include "game/board/ray_line.h"

namespace game {

namespace {
constexpr const char* kGlyph = "efx_ui_buffcross";
constexpr const char* kBeam = "efx_ui_buffray";
}  // namespace

void LogicaBeam::Initialize(int32_t type) {
  Logica::Initialize(type);
  if (!block) return;
  LogicaKit::ShowArms(AttachEfx(kGlyph), kGlyph, across(), vertical());
  if (block->blockImage) block->blockImage->SetEnabled(false);
  MakeBeams();
}

void LogicaBeam::OnTrigger(engine::GameObject& other) {
  if (!block || !block->registered() || !LogicaKit::BallOf(other)) return;
  LogicaKit::PlaySound("ray");
  Hit(LogicaKit::CellX(*block), LogicaKit::CellY(*block));
  // The hits may have ended the level and cleared the board.
  if (!block->registered()) return;
  // isAttected is set only after this test, so the first ball lays the lines and later ones just
  // flash them.
  if (!isAttected) LayBeams(block->transform().position());
  FlashBeams();
  isAttected = true;
}

bool LogicaBeam::OnCollision(int32_t /*life*/) {
  return false;
}

engine::Handle<RayLine> LogicaBeam::NewBeam() {
  engine::GameObject* copy = AttachEfx(kBeam);
  if (!copy) return {};
  RayLine* line = copy->GetComponent<RayLine>();
  if (!line) {
    engine::Log::Error("[Logica] beam layout '", kBeam, "' has no RayLine");
    return {};
  }
  return line;
}

}  // namespace game
