#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/core/rect_transform.h"

namespace engine {

class Scene;

// A node of the scene tree: a name, an active flag, a RectTransform, ordered children (owned)
// and components (owned). Everything else refers to it through Handle<GameObject>.
class GameObject : public Object {
 public:
  GameObject(Scene& scene, std::string name);
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  Scene& scene() const { return *scene_; }
  RectTransform& transform() { return transform_; }
  const RectTransform& transform() const { return transform_; }

  // Activation. Turning an object on or off notifies OnEnable / OnDisable through its subtree;
  // turning it off also stops the routines of its components.
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool on);

  GameObject* parent() const { return parent_; }
  // Moves this object under `newParent` (null: to the scene root) as its last child, keeping
  // its local values (the world position changes with the new parent).
  void SetParent(GameObject* newParent);
  std::size_t childCount() const { return children_.size(); }
  GameObject* child(std::size_t i) const { return children_[i].get(); }
  // Index among its siblings (draw order).
  std::size_t siblingIndex() const;
  void SetSiblingIndex(std::size_t index);
  void SetAsLastSibling();
  // The first direct child with this name, or null.
  GameObject* FindChild(std::string_view name) const;
  // Depth-first search of the subtree (this object excluded) for a name; a path "A/B/C" walks
  // children by name.
  GameObject* Find(std::string_view nameOrPath) const;
  bool IsChildOf(const GameObject& ancestor) const;

  // Adds a component; it is awoken (and enabled) at once when the object is active.
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    Attach(std::move(owned));
    return ref;
  }
  // Adds an already built component (used by prefab factories).
  Component& AddComponent(std::unique_ptr<Component> component) {
    Component& ref = *component;
    Attach(std::move(component));
    return ref;
  }

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isBeingDestroyed()) return t;
    }
    return nullptr;
  }
  // This object first, then its subtree depth-first. Inactive objects count only when
  // `includeInactive`.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (const auto& ch : children_) {
      if (!includeInactive && !ch->activeSelf()) continue;
      if (T* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (const auto& c : components_) {
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->isBeingDestroyed()) out.push_back(t);
    }
    for (const auto& ch : children_) ch->GetComponentsInChildren<T>(out, includeInactive);
  }
  template <class T>
  T& GetOrAddComponent() {
    if (T* t = GetComponent<T>()) return *t;
    return AddComponent<T>();
  }
  std::size_t componentCount() const { return components_.size(); }
  Component* component(std::size_t i) const { return components_[i].get(); }

  // Destroys a component at the end of the frame (OnDisable, OnDestroy, then freed).
  void DestroyComponent(Component& component);
  bool isBeingDestroyed() const { return destroying_; }

 private:
  friend class Scene;

  void Attach(std::unique_ptr<Component> component);
  void NotifyActivation(bool nowActive);
  // Brings the cached activeInHierarchy of this subtree up to date with the flags.
  void RefreshActiveInHierarchy();

  // What a moving object's frame reads (the tree, the flags, the transform's marks and world
  // matrix) comes first, close together.
  Scene* scene_;
  GameObject* parent_ = nullptr;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;  // activeSelf here and in every parent
  bool destroying_ = false;
  std::vector<std::unique_ptr<GameObject>> children_;
  RectTransform transform_;
  std::vector<std::unique_ptr<Component>> components_;
  std::string name_;
};

}  // namespace engine
