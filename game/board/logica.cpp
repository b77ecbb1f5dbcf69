/*
 * Gives the default answers to a brick's hits, breaks and turn ends, which derived behaviours
 * replace or call. Bind has to set the brick and managers first; without a brick the base hooks do
 * nothing. A hit only lowers life and reports whether it ran out, while a break goes through
 * DefaultBreak, which recycles the brick and tells the bus.
 */
#include "game/board/logica.h"

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/events/event_bus.h"
#include "engine/res/resource_loader.h"
#include "game/board/block.h"
#include "game/board/board_events.h"
#include "game/board/board_manager.h"
#include "game/board/particle_manager.h"
#include "game/data/helper_util.h"

namespace game {

void Logica::Bind(Block& owner) {
  block = &owner;
  _boardManager = &BoardManager::Instance();
  _particleManager = &ParticleManager::Instance();
}

void Logica::Awake() {
  if (block) return;
  if (Block* b = gameObject().GetComponent<Block>()) Bind(*b);
}

void Logica::Initialize(int32_t /*type*/) {
  if (block) blockData = block->blockData;
}

void Logica::OnBreaked(engine::GameObject* /*collision*/) {
  DefaultBreak();
}

void Logica::OnTrigger(engine::GameObject& /*other*/) {}

bool Logica::OnCollision(int32_t life) {
  if (!block) return false;
  block->ReductionLife(life);
  // Life is read after the reduction: 1 left returns false, 0 or less vibrates and returns true.
  // Nothing is recycled here; the caller acts on the result.
  if (block->_life > 0) return false;
  HelperUtil::Vibrate(5);
  return true;
}

void Logica::OnFinish() {
  if (!isAttected || !block) return;
  _boardManager->RecycleBlock(*block);
  if (blockData) blockData->isDestory = true;
}

void Logica::ChangeType(int32_t /*type*/) {}

void Logica::DestorAllCreater() {
  if (!block || !block->EfxGroup) return;
  engine::GameObject& group = block->EfxGroup->gameObject();
  // The children are listed first, so the loop does not depend on the group's child list staying
  // the same while they are destroyed.
  std::vector<engine::GameObject*> children;
  for (std::size_t i = 0; i < group.childCount(); ++i) children.push_back(group.child(i));
  for (engine::GameObject* child : children) {
    // Hidden at once so that a brick reused in the same frame shows none of it.
    child->SetActive(false);
    group.scene().Destroy(*child);
  }
}

BoardHost* Logica::host() const {
  return block ? block->Host() : nullptr;
}

engine::GameObject* Logica::AttachEfx(std::string_view layout) {
  if (!block || !block->EfxGroup) return nullptr;
  std::string error;
  engine::GameObject* copy =
      engine::ResourceLoader::Of().Instantiate(layout, &block->EfxGroup->gameObject(), &error);
  if (!copy) {
    engine::Log::Error("[Logica] effect '", layout, "' for brick ", block->id, ": ", error);
    return nullptr;
  }
  // Centred on the brick: the container has the brick's own rect.
  copy->transform().SetLocalPosition({0, 0});
  copy->transform().SetLocalScale({1, 1});
  return copy;
}

void Logica::DefaultBreak() {
  if (!block) return;
  // The score comes first, while the brick still stands in its place. Recycling must precede the
  // event: it marks the record destroyed, and BoardGroup tests the records for a win as it handles
  // the break.
  block->AddScore();
  _boardManager->RecycleBlock(*block);
  engine::EventBus::Of().Send(OnBlockBreakEvent{});
}

}  // namespace game
