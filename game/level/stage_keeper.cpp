/*
 * Copies a level in progress into a plain SavedStage, tests whether such a record could be
 * restored, and fingerprints text. Capture reads the save manager, the panel and the engine's
 * random generator first, then the panel's controller with its launcher and floor, and ends by
 * walking the controller's brick records. The three functions keep no state of their own and do
 * not call one another.
 */
#include "game/level/stage_keeper.h"

#include <cstdint>
#include <cstdio>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "game/board/block.h"
#include "game/board/board_manager.h"
#include "game/data/save_manager.h"
#include "game/data/status_manager.h"
#include "game/data/template_manager.h"
#include "game/level/ball_group.h"
#include "game/level/bottom_land.h"
#include "game/level/btn_bottom.h"
#include "game/level/game_controller.h"
#include "game/level/panel_game.h"

namespace game {

SavedStage StageKeeper::Capture(const PanelGame& panel) {
  SavedStage s;
  const GameController* c = panel.controller;
  s.stage = SaveManager::GetLevel();
  s.starBricks = panel.maxPuntuacion;
  s.dangerShown = panel.isDangerShown();
  s.splashShown = panel.SplashShoot;
  s.addBallUsed = panel.BtnPropAddBall && !panel.BtnPropAddBall->isAble();
  const StatusManager& status = SaveManager::Status();
  s.tryBallSkin = status.tryBallSkin;
  s.tryEfxSkin = status.tryEfxSkin;
  s.skillBalls = SaveManager::GetSkillBalls();
  s.random = engine::Engine::Current().random().State();
  // Without a controller, the turn, score, ball and brick fields keep their SavedStage defaults.
  if (!c) return s;
  s.turn = c->ShootTimes;
  s.score = c->Score;
  s.starCount = c->StarCount;
  s.reBirthTimes = c->ReBirthTimes;
  s.ballBaseNum = c->_BallBaseNum;
  s.ballAddNum = c->_BallAddNum;
  s.ballsOnTheirWay = BoardManager::Instance().ballsOnTheirWay + c->resumedBallsOnTheirWay;
  if (const BallGroup* launcher = c->ballGroup()) s.launchX = launcher->ArrivedBallUIPostion.x;
  // A floor that is not solid leaves bounceBooster at its default, whatever its BounceNum.
  if (const BottomLand* floor = c->bottomLand(); floor && floor->isSolid())
    s.bounceBooster = floor->BounceNum;
  for (const std::shared_ptr<BlockData>& r : *c->blocks) {
    SavedBrick b;
#define BV_COPY_FROM_RECORD(type, name) b.name = r->name;
    BV_SAVED_BRICK_RECORD_FIELDS(BV_COPY_FROM_RECORD)
#undef BV_COPY_FROM_RECORD
    const Block* shown = r->block.Get();
    // The block's live values count only while it still points back to this very record; otherwise
    // life comes from the record and the brick is saved as open.
    const bool onBoard = shown && r->inCreated && !r->isDestory && shown->blockData == r;
    b.lifeLeft = onBoard ? shown->_life : r->life;
    b.isOpen = onBoard ? shown->isOpen : true;
    s.bricks.push_back(std::move(b));
  }
  return s;
}

std::string StageKeeper::Problem(const SavedStage& saved) {
  const auto& bricks = TemplateManager::Instance().GetBrickTemplate();
  for (const SavedBrick& b : saved.bricks) {
    if (!bricks.Find(b.id)) return "brick " + std::to_string(b.id) + " is not in the brick table";
  }
  // The state is tried on a throwaway generator, so the engine's own sequence is not disturbed.
  engine::Random check;
  if (!check.SetState(saved.random)) return "\"random\" is not a generator's state";
  return "";
}

std::string StageKeeper::Digest(const std::string& text) {
  // FNV-1a, 64 bits.
  std::uint64_t h = 14695981039346656037ull;
  // Unsigned, because a negative char would sign-extend and flip the upper bits of the hash.
  for (unsigned char ch : text) {
    h ^= ch;
    h *= 1099511628211ull;
  }
  // Sixteen zero-padded digits plus the terminating null.
  char out[17];
  std::snprintf(out, sizeof out, "%016llx", static_cast<unsigned long long>(h));
  return out;
}

}  // namespace game
