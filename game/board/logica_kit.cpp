/*
 * Holds helpers shared by the brick behaviours: ball lookup, glyph arms, sound, cell and number
 * position, and undoing changes to pooled bricks. The undo waits in a marker object under the
 * brick's effect container and runs when that marker is disabled or destroyed.
 */
#include "game/board/logica_kit.h"

#include <utility>

#include "engine/audio/sound_player.h"
#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/ui/text.h"
#include "game/board/block.h"
#include "game/board/board_ball.h"

namespace game {

namespace {

// Runs its action once, when its object is hidden or destroyed.
class GiveBackMarker : public engine::Component {
 public:
  std::function<void()> undo;

  void OnDisable() override { Run(); }
  void OnDestroy() override { Run(); }

 private:
  void Run() {
    if (!undo) return;
    // Moved out and cleared before the call, so a disable followed by a destroy, or a nested call
    // from the action itself, finds nothing left to run.
    std::function<void()> once = std::move(undo);
    undo = nullptr;
    once();
  }
};

}  // namespace

BoardBall* LogicaKit::BallOf(engine::GameObject& other) {
  return other.GetComponent<BoardBall>();
}

bool LogicaKit::ShowArms(engine::GameObject* efx, std::string_view layout, bool horizontal,
                         bool vertical) {
  if (!efx) return false;
  // Checked up front because children 0 to 3 are used below without null tests.
  if (efx->childCount() < 4) {
    engine::Log::Error("[Logica] cross effect '", layout, "' needs four arms, it has ",
                       efx->childCount(), " children");
    return false;
  }
  efx->child(0)->SetActive(horizontal);
  efx->child(1)->SetActive(horizontal);
  efx->child(2)->SetActive(vertical);
  efx->child(3)->SetActive(vertical);
  return true;
}

void LogicaKit::PlaySound(const char* name) {
  engine::Engine::Current().Get<engine::SoundPlayer>().PlaySound(name);
}

int32_t LogicaKit::CellX(const Block& block) {
  // The record wins when both exist: record posX 3 and brick posX 5 give 3.
  return block.blockData ? block.blockData->posX : block.posX;
}

int32_t LogicaKit::CellY(const Block& block) {
  return block.blockData ? block.blockData->posY : block.posY;
}

engine::Vec2 LogicaKit::LifeNumberPosition(const Block& block) {
  return block.TxtLife ? block.TxtLife->transform().position() : block.transform().position();
}

// Call this after making the change and saving the old values, since without an effect container
// the undo runs before this returns.
void LogicaKit::UndoOnGiveBack(Block& block, std::function<void()> undo) {
  if (!block.EfxGroup) {
    undo();  // nowhere to wait: a brick without effects keeps no tweak either
    return;
  }
  engine::GameObject& marker =
      block.gameObject().scene().CreateObject("GiveBack", &block.EfxGroup->gameObject());
  marker.AddComponent<GiveBackMarker>().undo = std::move(undo);
}

}  // namespace game
