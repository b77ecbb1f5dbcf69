#include "engine/render/render_walk.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <typeinfo>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/renderable.h"
#include "engine/render/sorting_group.h"

namespace engine {

namespace {

// `c` as a T, or null: dynamic_cast's answer, kept per dynamic type. The walk asks it about
// every component of every object each frame, and dynamic_cast climbs the class tree and
// compares type names each time; a scene holds only a few dozen component types.
template <class T>
T* As(Component* c) {
  if (!c) return nullptr;
  struct Slot {
    const std::type_info* type = nullptr;
    std::ptrdiff_t offset = 0;  // from the component to its T, when it is one
    bool is = false;
  };
  static thread_local std::array<Slot, 64> slots;
  const std::type_info& type = typeid(*c);
  Slot& slot = slots[(reinterpret_cast<std::uintptr_t>(&type) >> 4) % slots.size()];
  if (slot.type != &type) {
    T* t = dynamic_cast<T*>(c);
    std::ptrdiff_t offset = t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : 0;
    slot = {&type, offset, t != nullptr};
    return t;
  }
  return slot.is ? reinterpret_cast<T*>(reinterpret_cast<char*>(c) + slot.offset) : nullptr;
}

int SortingOf(const GameObject& object, int inherited) {
  for (std::size_t i = 0; i < object.componentCount(); ++i) {
    auto* group = As<SortingGroup>(object.component(i));
    if (group && group->enabled() && group->overrideSorting()) return group->sortingOrder();
  }
  return inherited;
}

bool IsDrawn(Component* c) {
  return c->enabled() && !c->isBeingDestroyed();
}

void Visit(const GameObject& object, int inherited,
           const std::function<void(Renderable&, int)>& visit) {
  if (!object.activeSelf()) return;
  int order = SortingOf(object, inherited);
  for (std::size_t i = 0; i < object.componentCount(); ++i) {
    auto* r = As<Renderable>(object.component(i));
    if (r && IsDrawn(r)) visit(*r, order);
  }
  for (std::size_t i = 0; i < object.childCount(); ++i) Visit(*object.child(i), order, visit);
}

void Build(const GameObject& object, int inherited, DrawList& list) {
  if (!object.activeSelf()) return;
  int order = SortingOf(object, inherited);
  std::size_t n = object.componentCount();
  bool any = false;
  for (std::size_t i = 0; i < n; ++i) {
    auto* r = As<Renderable>(object.component(i));
    if (!r || !IsDrawn(r)) continue;
    any = true;
    list.SetSortingOrder(order);
    r->Draw(list);
  }
  for (std::size_t i = 0; i < object.childCount(); ++i) Build(*object.child(i), order, list);
  if (!any) return;
  for (std::size_t i = n; i-- > 0;) {
    auto* r = As<Renderable>(object.component(i));
    if (!r || !IsDrawn(r)) continue;
    list.SetSortingOrder(order);
    r->DrawAfterChildren(list);
  }
}

}  // namespace

void WalkRenderables(const Scene& scene, const std::function<void(Renderable&, int)>& visit) {
  for (std::size_t i = 0; i < scene.rootCount(); ++i) Visit(*scene.root(i), 0, visit);
}

void BuildDrawList(const Scene& scene, DrawList& list) {
  list.Clear();
  for (std::size_t i = 0; i < scene.rootCount(); ++i) Build(*scene.root(i), 0, list);
  list.SetSortingOrder(0);
  list.Finish();
}

}  // namespace engine
