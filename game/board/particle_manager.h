#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "engine/core/vec2.h"
#include "engine/res/object_pool.h"
#include "game/data/singleton_component.h"

namespace engine {
class GameObject;
class RectTransform;
}  // namespace engine

namespace game {

// Plays the game's particle effects: copies a named effect layout, gives its particle
// renderers a sorting order, places it and removes it once it has played. Brick-break
// effects come from one pool per effect skin, since an earthquake or a blast breaks dozens of
// bricks in one frame.
class ParticleManager : public SingletonComponent<ParticleManager> {
 public:
  // Seconds a brick-break effect stays out before it goes back to its pool.
  static constexpr double kBreakEfxSeconds = 2.0;
  // Sorting order of effects on the board.
  static constexpr int kBoardOrder = 110;

  std::map<int32_t, engine::ObjectPool<engine::GameObject>> breakPools;  // by effect skin id

  // The manager of the current scene; made on an object of its own at the scene root when
  // the scene has none.
  static ParticleManager& Instance() { return InstanceOrMake(); }

  // Makes one (empty) break-effect pool per row of the effect table. Once only: a second
  // call keeps the pools and logs a warning.
  void Init();

  // The break effect of the current effect skin at world position `pos`, scale 0.5, order
  // 110; it goes back to its pool after 2 s. Null (with an error line) when the skin has no
  // pool or its effect layout cannot be made.
  engine::GameObject* PlayBlockBreakEfx(engine::Vec2 pos);

  // A copy of effect `effName` with no parent, drawn at `sortingOrder`; with `autoDsetroy`
  // it is destroyed `destoryTime` s after its particle system's duration. Null (with an error
  // line) when the layout is missing or holds no particle system.
  engine::RectTransform* PlayParticle(std::string_view effName, bool autoDsetroy, float destoryTime,
                                      int sortingOrder);
  // The same, drawn only inside masks when `showInMask`; a looping effect is never removed.
  engine::RectTransform* PlayParticle(std::string_view effName, bool autoDsetroy, float destoryTime,
                                      int sortingOrder, bool showInMask);
  // A copy under `parent` at local `position` and uniform `scale`; unless it loops it is
  // destroyed 1 s after its duration when `destory` is set.
  engine::GameObject* PlayParticle(std::string_view effName, engine::GameObject* parent,
                                   engine::Vec2 position, float scale, int sortingOrder,
                                   bool destory);

  // Sets the sorting order of every particle system on `obj` and its active children; with
  // `showInMask`, they also draw only inside masks.
  static void ChangeSortingOrder(engine::GameObject& obj, int sortingOrder, bool showInMask);

  // Both hide a break effect; the second is the pools' reset.
  static void RecycleBreakEfx(engine::GameObject& efx);
  static void RecycleBreakEfxEvent(engine::GameObject& efx);

  const std::string& lastError() const { return lastError_; }

 private:
  engine::GameObject* MakeCopy(std::string_view effName, engine::GameObject* parent);
  void Fail(std::string message);
  void DestroyLater(engine::GameObject& copy, double seconds);

  std::string lastError_;
  bool initialised_ = false;
};

}  // namespace game
