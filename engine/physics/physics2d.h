#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <optional>

#include "engine/core/engine_system.h"
#include "engine/core/vec2.h"
#include "engine/physics/collision2d.h"

namespace engine {

class PhysicsWorld;

// Collision layers are the category bits of colliders; casts take a mask of them.
inline constexpr std::uint16_t kLayerDefault = 0x0001;
inline constexpr std::uint16_t kLayerBall = 0x0002;
inline constexpr std::uint16_t kLayerAll = 0xFFFF;

// The 2D physics of the running engine (engine.Get<Physics2D>()). One world, no gravity
// unless set. Each fixed step:
//   1. board outlines whose shapes were added, moved or removed are rebuilt (once a step);
//   2. bodies whose transforms were moved by the game are moved to them;
//   3. the world steps (8 velocity, 3 position iterations);
//   4. dynamic bodies write their position back to their transforms, and bodies that keep
//      their speed get back the speed the game last gave them, in their new direction;
//   5. collision-enter and trigger-enter callbacks collected during the step go to the
//      components of both objects, in the order the contacts began; within one contact the
//      object with the dynamic body is called first.
// Callbacks run outside the physics engine, so they may create, move, disable or destroy
// bodies and colliders freely; the changes take effect for the next step.
class Physics2D : public EngineSystem {
 public:
  static constexpr float kUnlimited = std::numeric_limits<float>::infinity();

  explicit Physics2D(Engine& engine);
  ~Physics2D() override;

  int order() const override { return 100; }
  void OnFixedStep(float dt) override;
  void OnShutdown() override;

  Vec2 gravity() const;
  void SetGravity(Vec2 g);
  // Whether casts and rays hit trigger colliders (false by default).
  bool queriesHitTriggers() const { return queriesHitTriggers_; }
  void SetQueriesHitTriggers(bool on) { queriesHitTriggers_ = on; }

  // Sweeps a circle of `radius` from `origin` along `direction` (need not be unit length)
  // for `distance` and returns the first surface it meets, skipping colliders whose layer is
  // not in `layerMask`. A shape the circle already touches or overlaps at the start is not
  // a hit (the sweep looks for surfaces ahead). Null when nothing is hit or the direction is
  // zero. The hit's collider pointer is valid until colliders change.
  std::optional<RaycastHit2D> CircleCast(Vec2 origin, float radius, Vec2 direction,
                                         float distance = kUnlimited,
                                         std::uint32_t layerMask = kLayerAll);
  // The first surface a ray from `origin` along `direction` meets within `distance`; a ray
  // that starts inside a shape does not hit that shape. Null when nothing is hit.
  std::optional<RaycastHit2D> Raycast(Vec2 origin, Vec2 direction, float distance = kUnlimited,
                                      std::uint32_t layerMask = kLayerAll);

  // Engine-internal: the world the physics components live in.
  PhysicsWorld& world() { return *world_; }

 private:
  std::unique_ptr<PhysicsWorld> world_;
  bool queriesHitTriggers_ = false;
};

}  // namespace engine
