// The level controller's boosters (the win streak's gift at the start of a level) and the
// three props the player buys during one.

#include <vector>

#include "engine/audio/sound_player.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/rect_transform.h"
#include "engine/events/event_bus.h"
#include "engine/fx/particle_system.h"
#include "game/board/block.h"
#include "game/board/board_manager.h"
#include "game/board/particle_manager.h"
#include "game/data/save_manager.h"
#include "game/data/template_records.h"
#include "game/level/ball_group.h"
#include "game/level/ball_skin.h"
#include "game/level/bottom_land.h"
#include "game/level/btn_bottom.h"
#include "game/level/game_controller.h"
#include "game/level/level_events.h"
#include "game/level/panel_game.h"

namespace game {

namespace {

// Every particle system of the effect draws the ball skin's picture instead of its own.
void ShowSkinIn(engine::RectTransform& effect) {
  const BallTemplate* skin = CurrentBallTemplate();
  if (!skin || skin->img.empty()) return;
  std::vector<engine::ParticleSystem*> systems;
  effect.gameObject().GetComponentsInChildren<engine::ParticleSystem>(systems, true);
  for (engine::ParticleSystem* system : systems) system->mutableSettings().sprite = skin->img;
}

}  // namespace

void GameController::PlaySkinEffect(const char* effect) {
  engine::RectTransform* played =
      ParticleManager::Instance().PlayParticle(effect, true, 1, PanelLayer() + kEffectOrderOffset);
  if (!played) return;
  played->SetPosition(BallUIPosition());
  ShowSkinIn(*played);
}

// --- boosters -----------------------------------------------------------------------------

void GameController::OnBoosterReset() {
  SaveManager::ClearSkillBalls();
  DisBoosterBounce();
  if (ballGroup_) ballGroup_->InitBallSkin();
}

void GameController::OnBoosterStart() {
  OnBoosterReset();
  switch (SaveManager::GetBooseterLevel()) {
    case 1:
      BoosterAddBall();
      break;
    case 2:
      BoosterBounce();
      break;
    case 3:
      BoosterCrossBlock();
      break;
    case 4:
      PropEarthQuake();
      break;
    case 5:
      BoosterSkillBall();
      break;
    default:
      break;
  }
}

void GameController::BoosterAddBall() {
  _BallAddNum += kBoosterBalls;
  PlaySkinEffect("efx_skill_addball");
  ReSetBallUI();
}

void GameController::BoosterBounce() {
  if (bottomLand_) bottomLand_->StartBoosterBounce();
}

void GameController::BoosterCrossBlock() {
  std::vector<std::shared_ptr<BlockData>> eligible;
  for (const std::shared_ptr<BlockData>& b : *blocks) {
    if (OnBoard(*b) && b->blockType == 0 && b->posY < verNum - 1) eligible.push_back(b);
  }
  // NOTE: a board with no plain numbered brick below the top row has nothing to turn into a
  // cross brick; the booster is then spent without effect rather than changing an item or a
  // special brick.
  if (eligible.empty()) {
    engine::Log::Info("[GameController] the cross-brick booster found no brick to change");
    return;
  }
  std::shared_ptr<BlockData> record =
      eligible[engine().random().Range(0, static_cast<int>(eligible.size()))];
  if (Block* old = record->block.Get()) BoardManager::Instance().RecycleBlock(*old);
  record->inCreated = false;
  record->isDestory = false;
  record->id = 8;
  record->blockType = 1;
  CreateBlock(record);
  Block* fresh = record->block.Get();
  if (!fresh) return;
  engine::RectTransform* spawn = ParticleManager::Instance().PlayParticle(
      "efx_booster_cross_spawn", true, 1, PanelLayer() + kCrossSpawnOrderOffset);
  if (spawn) spawn->SetPosition(fresh->transform().position());
}

void GameController::BoosterSkillBall() {
  SaveManager::ClearSkillBalls();
  for (int i = 0; i < kSkillBalls; ++i) SaveManager::SetSkillBall(1);
  engine::EventBus::Of().Send(OnBallSkinEvent{});
  engine::RectTransform* spawn = ParticleManager::Instance().PlayParticle(
      "eff_skill_icon_spawn", true, 1, PanelLayer() + kEffectOrderOffset);
  if (spawn) spawn->SetPosition(BallUIPosition());
}

// --- props --------------------------------------------------------------------------------

void GameController::PropAddBall() {
  engine().Get<engine::SoundPlayer>().PlaySound("double_ball");
  _BallAddNum += kPropBalls;
  PlaySkinEffect("efx_skill_addball");
  if (panelGame && panelGame->BtnPropAddBall) panelGame->BtnPropAddBall->DisableButton();
  ReSetBallUI();
}

bool GameController::CanRemoveRow() const {
  for (const std::shared_ptr<BlockData>& b : *blocks) {
    if (IsCounting(*b) && OnBoard(*b)) return true;
  }
  return false;
}

void GameController::PropRemoveRow() {
  std::shared_ptr<BlockData> lowest;
  for (const std::shared_ptr<BlockData>& b : *blocks) {
    if (!IsCounting(*b) || !OnBoard(*b)) continue;
    // The last record of the lowest row in list order places the effect.
    if (!lowest || b->posY <= lowest->posY) lowest = b;
  }
  // NOTE: with no counting brick on the board there is no row to remove; the level screen
  // does not charge for the prop then (CanRemoveRow), and nothing happens here.
  if (!lowest) return;
  const int row = lowest->posY;
  engine::RectTransform* line = ParticleManager::Instance().PlayParticle(
      "efx_game_propline", true, 1, PanelLayer() + kEffectOrderOffset);
  if (line) {
    const Block* b = lowest->block.Get();
    line->SetPosition({0, b ? b->transform().position().y : transform().position().y});
  }
  SendRemoveEvent(-1, row, true);
  if (AllShowBreaked()) MoveMap();
  if (panelGame) panelGame->HideDanger();
}

void GameController::PropEarthQuake() {
  engine().Get<engine::SoundPlayer>().PlaySound("earthquake");
  // A copy: a break hands the brick back to the pool while the walk goes on.
  std::vector<std::shared_ptr<BlockData>> standing;
  for (const std::shared_ptr<BlockData>& b : *blocks) {
    if (OnBoard(*b)) standing.push_back(b);
  }
  for (const std::shared_ptr<BlockData>& record : standing) {
    if (!OnBoard(*record)) continue;
    if (Block* b = record->block.Get()) b->EarthQuake();
  }
  if (AllShowBreaked()) MoveMap();
}

void GameController::SendRemoveEvent(int x, int y, bool destory) {
  engine().Get<engine::SoundPlayer>().PlaySound("remove");
  engine::EventBus::Of().Send(OnAcrossEvent{x, y, destory});
}

}  // namespace game
