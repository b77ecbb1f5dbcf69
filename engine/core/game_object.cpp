/*
 * Keeps the scene tree consistent while objects are switched, moved and given components.
 * Activation takes two steps: RefreshActiveInHierarchy first updates the cached flags and live
 * marks of the subtree, then NotifyActivation runs the callbacks, so a callback sees finished
 * flags. SetActive and SetParent both compare the state before and after, and notify only on a
 * real change. Sibling order is the order of the owning vector, either the parent's children_ or
 * the scene's roots_.
 */
#include "engine/core/game_object.h"

#include <algorithm>
#include <cassert>

#include "engine/core/scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string name)
    : scene_(&scene), transform_(*this), name_(std::move(name)) {}

GameObject::~GameObject() {
  // Components go first, then the children, while this object's own parts are all still here.
  components_.clear();
  children_.clear();
}

void GameObject::RefreshActiveInHierarchy() {
  bool now = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
  if (now == activeInHierarchy_) return;  // then the subtree holds already
  activeInHierarchy_ = now;
  for (auto& c : components_) scene_->SetLive(*c, now && c->enabled_);
  for (auto& child : children_) child->RefreshActiveInHierarchy();
}

void GameObject::SetActive(bool on) {
  if (activeSelf_ == on) return;
  // Under an inactive parent both readings are false: the new activeSelf_ is stored, but no
  // callback runs until the parent comes on.
  bool before = activeInHierarchy();
  activeSelf_ = on;
  RefreshActiveInHierarchy();
  bool after = activeInHierarchy();
  if (before != after) NotifyActivation(after);
}

void GameObject::NotifyActivation(bool nowActive) {
  // NOTE: callbacks may add components or children; walk by index and re-read sizes.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->destroying_) continue;
    if (nowActive) {
      if (!c->awoken_) {
        // Set before the call, so an Awake that switches its own object off and on again is not
        // entered a second time.
        c->awoken_ = true;
        c->Awake();
      }
      // Awake may have disabled the component or switched the object off, so the state is read
      // again. enabledNotified_ pairs the calls: OnDisable runs only after an OnEnable.
      if (c->enabled_ && !c->enabledNotified_ && activeInHierarchy()) {
        c->enabledNotified_ = true;
        c->OnEnable();
      }
    } else {
      if (c->enabledNotified_) {
        c->enabledNotified_ = false;
        c->OnDisable();
      }
      scene_->routines().StopAll(*c);
    }
  }
  for (std::size_t i = 0; i < children_.size(); ++i) {
    GameObject* ch = children_[i].get();
    // A child that is off itself was inactive before and stays so, hence its subtree has nothing
    // to hear. The second test stops the walk when a callback has switched this object back.
    if (ch->activeSelf_ && activeInHierarchy() == nowActive) ch->NotifyActivation(nowActive);
  }
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  Component* c = component.get();
  c->owner_ = this;
  components_.push_back(std::move(component));
  scene_->Register(c);
  // On an inactive object the component waits: NotifyActivation awakes it when the object first
  // becomes active.
  if (!activeInHierarchy()) return;
  c->awoken_ = true;
  c->Awake();
  if (c->enabled_ && !c->enabledNotified_ && !c->destroying_ && activeInHierarchy()) {
    c->enabledNotified_ = true;
    c->OnEnable();
  }
}

void GameObject::SetParent(GameObject* newParent) {
  if (newParent == parent_) return;
  // Moving an object under itself or its own descendant would make a cycle of owners cut off from
  // the scene.
  assert(newParent != this && (!newParent || !newParent->IsChildOf(*this)));
  bool before = activeInHierarchy();
  // The local pointer owns the object between the two lists; without it the object would be freed
  // on leaving the first.
  std::unique_ptr<GameObject> self = scene_->Detach(*this);
  scene_->Adopt(std::move(self), newParent);
  transform_.Touch();
  bool after = activeInHierarchy();
  if (before != after) NotifyActivation(after);
}

std::size_t GameObject::siblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : scene_->roots_;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i].get() == this) return i;
  }
  return 0;
}

void GameObject::SetSiblingIndex(std::size_t index) {
  auto& list = parent_ ? parent_->children_ : scene_->roots_;
  std::size_t from = siblingIndex();
  // The index counts places after the move: in A, B, C, D, moving A to 2 gives B, C, A, D. Too
  // large an index means the last place.
  index = std::min(index, list.size() - 1);
  if (from == index) return;
  std::unique_ptr<GameObject> self = std::move(list[from]);
  list.erase(list.begin() + static_cast<std::ptrdiff_t>(from));
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(index), std::move(self));
}

void GameObject::SetAsLastSibling() {
  auto& list = parent_ ? parent_->children_ : scene_->roots_;
  SetSiblingIndex(list.size() - 1);
}

GameObject* GameObject::FindChild(std::string_view name) const {
  for (const auto& ch : children_) {
    if (ch->name_ == name) return ch.get();
  }
  return nullptr;
}

GameObject* GameObject::Find(std::string_view nameOrPath) const {
  if (auto slash = nameOrPath.find('/'); slash != std::string_view::npos) {
    GameObject* first = FindChild(nameOrPath.substr(0, slash));
    // Only the first segment may lie deeper: "A/B" tries a direct child A, then the first A found
    // in the subtree, and looks for B from there.
    if (!first) first = Find(nameOrPath.substr(0, slash));
    return first ? first->Find(nameOrPath.substr(slash + 1)) : nullptr;
  }
  // All direct children are compared before any subtree, so a direct child wins over a deeper
  // object of the same name under an earlier sibling.
  for (const auto& ch : children_) {
    if (ch->name_ == nameOrPath) return ch.get();
  }
  for (const auto& ch : children_) {
    if (GameObject* g = ch->Find(nameOrPath)) return g;
  }
  return nullptr;
}

bool GameObject::IsChildOf(const GameObject& ancestor) const {
  for (const GameObject* o = parent_; o; o = o->parent_) {
    if (o == &ancestor) return true;
  }
  return false;
}

void GameObject::DestroyComponent(Component& component) {
  scene_->Destroy(component);
}

}  // namespace engine
