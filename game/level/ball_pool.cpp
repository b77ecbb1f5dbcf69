/*
 * Supplies the pool with balls copied from the layout on demand; its factory follows the parent
 * through a handle and its reset step is RecycleBall.
 */
#include "game/level/ball_pool.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/res/resource_loader.h"

namespace game {

namespace {

constexpr const char* kBallLayout = "ball";

Ball* MakeBall(const engine::Handle<engine::GameObject>& parent, bool hasParent) {
  if (hasParent && !parent) return nullptr;  // the holder is gone with its screen
  std::string error;
  engine::GameObject* copy =
      engine::ResourceLoader::Of().Instantiate(kBallLayout, parent.Get(), &error);
  if (!copy) {
    engine::Log::Error("[BallPool] layout '", kBallLayout, "' gives no ball: ", error);
    return nullptr;
  }
  Ball* ball = copy->GetComponent<Ball>();
  if (!ball) {
    engine::Log::Error("[BallPool] layout '", kBallLayout, "' has no Ball component");
    // Without its Ball the copy is of no use to the pool, so it must not stay in the scene.
    copy->scene().Destroy(*copy);
  }
  return ball;
}

}  // namespace

void RecycleBall(Ball& ball) {
  ball.gameObject().SetActive(false);
}

BallPool MakeBallPool(engine::GameObject* parent) {
  engine::Handle<engine::GameObject> holder(parent);
  // Kept apart from the handle because a holder destroyed later also reads as null; this tells
  // MakeBall to make no ball then, rather than one at the scene root.
  const bool hasParent = parent != nullptr;
  return BallPool([holder, hasParent] { return MakeBall(holder, hasParent); }, RecycleBall);
}

}  // namespace game
