#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component_list.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/routine_runner.h"

namespace engine {

class Engine;

// The tree of game objects and the per-frame calls to their components.
class Scene {
 public:
  explicit Scene(Engine& engine) : engine_(engine) {}
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  Engine& engine() const { return engine_; }
  RoutineRunner& routines() { return routines_; }

  // Creates an active object under `parent` (null: at the root), as its last child.
  GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
  // Destroys the object and its subtree at the end of the frame: OnDisable and OnDestroy run
  // then, and handles read null afterwards. Destroying twice is harmless.
  void Destroy(GameObject& object);
  void Destroy(Component& component);

  std::size_t rootCount() const { return roots_.size(); }
  GameObject* root(std::size_t i) const { return roots_[i].get(); }
  // The first object with this name (or "A/B" path from a root), searched depth-first over
  // every root; inactive objects included. Null when none.
  GameObject* Find(std::string_view nameOrPath) const;

  // Frame steps, called by the engine in this order.
  void RunStarts();
  void RunFixedUpdate();
  void RunUpdate();
  void RunLateUpdate();
  void FlushDestroys();
  // Destroys everything now, with OnDisable and OnDestroy (engine shutdown).
  void DestroyAll();

 private:
  friend class GameObject;
  friend class Component;
  void Register(Component* c);
  void Unregister(Component* c);
  std::unique_ptr<GameObject> Detach(GameObject& object);
  void Adopt(std::unique_ptr<GameObject> object, GameObject* parent);
  void DestroyNow(GameObject& object);
  void DestroyComponentNow(Component& c);
  void CompactComponents();
  // Keeps the lists' live flags with the component's enabled flag and its object's activity.
  void SetLive(const Component& c, bool live);
  // Calls `call` on every started, active and enabled component of `list`; one that turns out
  // not to override that pass (its bit cleared) leaves the list.
  template <class Call>
  void RunPass(ComponentList& list, std::uint8_t pass, Call call);

  Engine& engine_;
  RoutineRunner routines_;
  std::vector<std::unique_ptr<GameObject>> roots_;
  // In creation order: the components not started yet, and the ones each pass calls.
  ComponentList starts_{ComponentList::kStart};
  ComponentList fixedUpdates_{ComponentList::kFixedUpdate};
  ComponentList updates_{ComponentList::kUpdate};
  ComponentList lateUpdates_{ComponentList::kLateUpdate};
  std::vector<Handle<GameObject>> pendingObjects_;
  std::vector<Handle<Component>> pendingComponents_;
  int iterating_ = 0;
};

}  // namespace engine
