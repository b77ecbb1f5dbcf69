#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/component_list.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/core/routine_runner.h"

namespace engine {

class GameObject;
class RectTransform;
class Engine;
struct Collision2D;
class Collider2D;

// Base of every behaviour on a game object.
//
// Life cycle, called by the scene:
//   Awake      once, when the object is first active in the hierarchy
//   OnEnable   each time it becomes active and enabled
//   Start      once, before its first Update
//   Update / LateUpdate every frame while active and enabled; FixedUpdate every fixed step
//   OnDisable  each time it stops being active and enabled
//   OnDestroy  once, when it or its object is destroyed (after OnDisable)
// Physics callbacks arrive after each fixed step, never inside the physics engine.
class Component : public Object {
 public:
  Component() = default;
  ~Component() override = default;

  GameObject& gameObject() const { return *owner_; }
  RectTransform& transform() const;
  Engine& engine() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool on);
  // Enabled and its object active in the hierarchy.
  bool isActiveAndEnabled() const;

  // Starts a routine owned by this component; see Routine. Runs it up to its first wait now.
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();
  // Calls `fn` once after `seconds` of scaled time (real time when `unscaled`), unless this
  // component is destroyed or deactivated first.
  RoutineId DelayCall(double seconds, std::function<void()> fn, bool unscaled = false);

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // A class that does not override one of these is called once, then left out of that pass
  // for good (the scene walks only the components that do something there).
  virtual void Update() { passes_ &= ~kUpdatePass; }
  virtual void FixedUpdate() { passes_ &= ~kFixedUpdatePass; }
  virtual void LateUpdate() { passes_ &= ~kLateUpdatePass; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnCollisionEnter2D(const Collision2D&) {}
  virtual void OnTriggerEnter2D(Collider2D&) {}

  // Scene bookkeeping.
  bool awoken() const { return awoken_; }
  bool started() const { return started_; }
  bool isBeingDestroyed() const { return destroying_; }

 private:
  friend class GameObject;
  friend class Scene;
  friend class ComponentList;

  enum Pass : std::uint8_t { kFixedUpdatePass = 1, kUpdatePass = 2, kLateUpdatePass = 4 };

  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledNotified_ = false;  // OnEnable delivered and OnDisable not yet
  bool destroying_ = false;
  std::uint8_t passes_ = kFixedUpdatePass | kUpdatePass | kLateUpdatePass;
  std::uint32_t slots_[ComponentList::kSlots] = {ComponentList::kNone, ComponentList::kNone,
                                                 ComponentList::kNone, ComponentList::kNone};
};

}  // namespace engine
