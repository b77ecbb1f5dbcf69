#pragma once

#include <string_view>

#include "engine/core/vec2.h"

namespace engine {
class GameObject;
}

namespace game {

// Plays effect layout `name` as a child of `parent` at `localPosition`, with every particle
// system in it drawing at `sortingOrder`. `scale` is relative to the parent, as if the effect
// shrank and grew with the canvas it sits in: particle systems keep their world size under
// scaled parents, so the parent's world scale is folded into the effect's own. The effect stays
// until its owner destroys it. Null (with a log line naming the effect) when it is missing.
engine::GameObject* PlayLevelEffect(std::string_view name, engine::GameObject& parent,
                                    engine::Vec2 localPosition, float scale, int sortingOrder);

// Plays effect layout `name` at the scene root at world position `world`, drawn at
// `sortingOrder`; it stays until its owner destroys it. Null (with a log line) when missing.
engine::GameObject* PlayLevelEffectAt(std::string_view name, engine::Vec2 world, int sortingOrder);

// Sets the drawing order of every particle system in `effect` and below it.
void SetEffectSortingOrder(engine::GameObject& effect, int sortingOrder);

// Destroys every child of `holder` (effect holders empty themselves this way).
void DestroyChildren(engine::GameObject& holder);

}  // namespace game
