/*
 * Owns the object tree through roots_ and each object's children, and calls the components' Start
 * and update methods from four lists that every component is registered in. Destroy() only flags
 * and queues; FlushDestroys() later runs the callbacks and frees the memory, so a component may
 * destroy itself or others in the middle of a pass. iterating_ counts the walks and flushes in
 * progress, and the lists are compacted only when it is 0, since compacting would shift the
 * indexes those walks use.
 */
#include "engine/core/scene.h"

#include <algorithm>
#include <cassert>

namespace engine {

// Runs in the destructor's body because the callbacks still need routines_ and the lists, which
// are destroyed after it.
Scene::~Scene() {
  DestroyAll();
}

GameObject& Scene::CreateObject(std::string name, GameObject* parent) {
  auto object = std::make_unique<GameObject>(*this, std::move(name));
  GameObject& ref = *object;
  Adopt(std::move(object), parent);
  return ref;
}

void Scene::Adopt(std::unique_ptr<GameObject> object, GameObject* parent) {
  // The parent is set before the refresh, so that the object's activity is worked out under its
  // new parent.
  object->parent_ = parent;
  object->RefreshActiveInHierarchy();
  if (parent) {
    parent->children_.push_back(std::move(object));
  } else {
    roots_.push_back(std::move(object));
  }
}

// Hands ownership to the caller. The object must be in its parent's list, or in roots_ when it has
// no parent; only an assert checks this.
std::unique_ptr<GameObject> Scene::Detach(GameObject& object) {
  auto& list = object.parent_ ? object.parent_->children_ : roots_;
  auto it = std::find_if(list.begin(), list.end(),
                         [&](const std::unique_ptr<GameObject>& o) { return o.get() == &object; });
  assert(it != list.end());
  std::unique_ptr<GameObject> owned = std::move(*it);
  list.erase(it);
  owned->parent_ = nullptr;
  return owned;
}

void Scene::Destroy(GameObject& object) {
  if (object.destroying_) return;
  object.destroying_ = true;
  // Queued as a handle, so an object that has already gone with its parent reads null at the
  // flush.
  pendingObjects_.emplace_back(&object);
}

void Scene::Destroy(Component& component) {
  if (component.destroying_) return;
  component.destroying_ = true;
  pendingComponents_.emplace_back(&component);
}

GameObject* Scene::Find(std::string_view nameOrPath) const {
  // Without a slash this is the whole string, and the path branch below is skipped. For "A/B/C" it
  // is "A", and a root of that name is searched for "B/C".
  std::string_view first = nameOrPath.substr(0, nameOrPath.find('/'));
  for (const auto& r : roots_) {
    if (r->name() == nameOrPath) return r.get();
    if (first.size() < nameOrPath.size() && r->name() == first) {
      if (GameObject* g = r->Find(nameOrPath.substr(first.size() + 1))) return g;
    }
  }
  // Only now are plain names looked up below the roots, so a root called "X" wins over a deeper
  // "X" under an earlier root.
  for (const auto& r : roots_) {
    if (GameObject* g = r->Find(nameOrPath)) return g;
  }
  return nullptr;
}

void Scene::Register(Component* c) {
  starts_.Add(c);
  fixedUpdates_.Add(c);
  updates_.Add(c);
  lateUpdates_.Add(c);
}

void Scene::Unregister(Component* c) {
  starts_.Remove(c);
  fixedUpdates_.Remove(c);
  updates_.Remove(c);
  lateUpdates_.Remove(c);
}

void Scene::SetLive(const Component& c, bool live) {
  starts_.SetLive(&c, live);
  fixedUpdates_.SetLive(&c, live);
  updates_.SetLive(&c, live);
  lateUpdates_.SetLive(&c, live);
}

void Scene::CompactComponents() {
  if (iterating_ > 0) return;
  starts_.Compact();
  fixedUpdates_.Compact();
  updates_.Compact();
  lateUpdates_.Compact();
}

void Scene::RunStarts() {
  // Every live entry is started (and leaves) when the list is walked, but one being destroyed:
  // without a newly live entry, a walk would start nothing.
  if (!starts_.TakeNewlyLive()) return;
  ++iterating_;
  std::size_t n = starts_.size();
  for (std::size_t i = starts_.NextLive(0); i < n; i = starts_.NextLive(i + 1)) {
    Component* c = starts_[i];
    if (c && !c->started_ && c->isActiveAndEnabled()) {
      // Marked and taken off the list before the call, so a walk begun from inside Start() can't
      // start it again.
      c->started_ = true;
      starts_.Remove(c);
      c->Start();
    }
  }
  --iterating_;
  CompactComponents();
}

template <class Call>
void Scene::RunPass(ComponentList& list, std::uint8_t pass, Call call) {
  ++iterating_;
  std::size_t n = list.size();
  for (std::size_t i = list.NextLive(0); i < n; i = list.NextLive(i + 1)) {
    // Live: enabled with its object active in the hierarchy (kept by SetLive).
    Component* c = list[i];
    // The live flag covers neither case: a component may be live before its Start, or already
    // queued for destruction.
    if (!c->started_ || c->destroying_) continue;
    assert(c->isActiveAndEnabled());
    call(*c);
    // Tested after the call, so a bit cleared during it takes the component off this list at once.
    if (!(c->passes_ & pass)) list.Remove(c);
  }
  --iterating_;
  CompactComponents();
}

void Scene::RunFixedUpdate() {
  RunPass(fixedUpdates_, Component::kFixedUpdatePass, [](Component& c) { c.FixedUpdate(); });
}

void Scene::RunUpdate() {
  RunStarts();
  RunPass(updates_, Component::kUpdatePass, [](Component& c) { c.Update(); });
}

void Scene::RunLateUpdate() {
  RunPass(lateUpdates_, Component::kLateUpdatePass, [](Component& c) { c.LateUpdate(); });
}

// Runs the end-of-life callbacks but does not free the component; the callers do that. Routines
// stop before OnDestroy, and the lists let go of the pointer before the memory goes.
void Scene::DestroyComponentNow(Component& c) {
  if (c.enabledNotified_) {
    c.enabledNotified_ = false;
    c.OnDisable();
  }
  routines_.StopAll(c);
  // OnDestroy only for components that were ever awoken, as they are the ones set up.
  if (c.awoken_) c.OnDestroy();
  Unregister(&c);
}

namespace {
// Lists parents before children: A with children B and C, where B has D, gives A, B, D, C.
void CollectSubtree(GameObject& o, std::vector<GameObject*>& out) {
  out.push_back(&o);
  for (std::size_t i = 0; i < o.childCount(); ++i) CollectSubtree(*o.child(i), out);
}
}  // namespace

void Scene::DestroyNow(GameObject& object) {
  std::vector<GameObject*> subtree;
  CollectSubtree(object, subtree);
  std::vector<Handle<Component>> comps;
  for (GameObject* o : subtree) {
    // The whole subtree is flagged before the first callback, so a Destroy() on part of it from
    // OnDisable or OnDestroy returns without queuing.
    o->destroying_ = true;
    for (std::size_t i = 0; i < o->componentCount(); ++i) {
      o->component(i)->destroying_ = true;
      comps.emplace_back(o->component(i));
    }
  }
  for (auto& h : comps) {
    if (Component* c = h.Get()) DestroyComponentNow(*c);
  }
  std::unique_ptr<GameObject> owned = Detach(object);
  owned.reset();
}

void Scene::FlushDestroys() {
  // Destroying may destroy more (OnDestroy handlers); loop until nothing is pending.
  ++iterating_;
  while (!pendingComponents_.empty() || !pendingObjects_.empty()) {
    // Taken out of the member first, as callbacks may queue more while this batch is walked.
    auto comps = std::move(pendingComponents_);
    pendingComponents_.clear();
    for (auto& h : comps) {
      Component* c = h.Get();
      if (!c) continue;
      GameObject& owner = c->gameObject();
      if (owner.destroying_) continue;  // goes with its object
      DestroyComponentNow(*c);
      auto& list = owner.components_;
      list.erase(std::remove_if(list.begin(), list.end(),
                                [c](const std::unique_ptr<Component>& x) { return x.get() == c; }),
                 list.end());
    }
    // Taken after the component callbacks, so objects they destroyed go in this same round.
    auto objects = std::move(pendingObjects_);
    pendingObjects_.clear();
    for (auto& h : objects) {
      if (GameObject* o = h.Get()) DestroyNow(*o);
    }
  }
  --iterating_;
  CompactComponents();
}

void Scene::DestroyAll() {
  // This only queues, so roots_ does not change under the loop.
  for (auto& r : roots_) Destroy(*r);
  FlushDestroys();
  // Objects created by OnDestroy handlers during shutdown are dropped without callbacks.
  roots_.clear();
  starts_.Clear();
  fixedUpdates_.Clear();
  updates_.Clear();
  lateUpdates_.Clear();
}

}  // namespace engine
