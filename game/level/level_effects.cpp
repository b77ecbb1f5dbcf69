/*
 * Creates effect layouts, under a parent or at the scene root, and clears them away again. Both
 * play functions ask the resource loader for the effect, log and return null when that fails, and
 * otherwise place it and hand its drawing order to SetEffectSortingOrder. The caller has to keep
 * the returned object or its holder in order to remove the effect later.
 */
#include "game/level/level_effects.h"

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/fx/particle_system.h"
#include "engine/res/resource_loader.h"

namespace game {

engine::GameObject* PlayLevelEffect(std::string_view name, engine::GameObject& parent,
                                    engine::Vec2 localPosition, float scale, int sortingOrder) {
  std::string error;
  engine::GameObject* effect =
      engine::ResourceLoader::Of().InstantiateEffect(name, &parent, &error);
  if (!effect) {
    engine::Log::Error("[LevelEffects] effect '", name, "' could not be played: ", error);
    return nullptr;
  }
  engine::Vec2 parentScale = parent.transform().lossyScale();
  effect->transform().SetLocalPosition(localPosition);
  // With scale 2 under a parent whose world scale is 0.01, the effect's local scale becomes 0.02
  // on that axis.
  effect->transform().SetLocalScale({scale * parentScale.x, scale * parentScale.y});
  SetEffectSortingOrder(*effect, sortingOrder);
  return effect;
}

engine::GameObject* PlayLevelEffectAt(std::string_view name, engine::Vec2 world, int sortingOrder) {
  std::string error;
  engine::GameObject* effect =
      engine::ResourceLoader::Of().InstantiateEffect(name, nullptr, &error);
  if (!effect) {
    engine::Log::Error("[LevelEffects] effect '", name, "' could not be played: ", error);
    return nullptr;
  }
  effect->transform().SetPosition(world);
  SetEffectSortingOrder(*effect, sortingOrder);
  return effect;
}

// One value goes to all systems found, so differing orders set inside a layout are replaced and no
// longer separate its parts.
void SetEffectSortingOrder(engine::GameObject& effect, int sortingOrder) {
  std::vector<engine::ParticleSystem*> systems;
  effect.GetComponentsInChildren<engine::ParticleSystem>(systems, true);
  for (engine::ParticleSystem* system : systems) system->SetSortingOrder(sortingOrder);
}

void DestroyChildren(engine::GameObject& holder) {
  // The index goes up on each pass, so the loop relies on Destroy leaving the child list in place
  // while it runs.
  for (std::size_t i = 0; i < holder.childCount(); ++i) {
    holder.scene().Destroy(*holder.child(i));
  }
}

}  // namespace game
