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

// What the walk needs to know of a component: whether it draws, and whether it is a sorting
// group, found with dynamic_cast once per dynamic type. The walk asks it about every component
// of every object each frame, and dynamic_cast climbs the class tree and compares type names
// each time; a scene holds only a few dozen component types.
struct Kind {
  Renderable* renderable = nullptr;
  SortingGroup* sorting = nullptr;
};

Kind KindOf(Component* c) {
  if (!c) return {};
  // What each component type is, found by dynamic_cast once per type and kept by the type's
  // address: two ways a set, so two types whose addresses meet in a set, both drawn every
  // frame, do not push each other out.
  struct Slot {
    const std::type_info* type = nullptr;
    std::ptrdiff_t renderable = -1;  // offset from the component to its Renderable, or -1
    std::ptrdiff_t sorting = -1;     // likewise to its SortingGroup
  };
  struct Set {
    Slot way[2];
    int last = 0;  // the way found last; a miss replaces the other
  };
  constexpr int kSetBits = 6;
  static thread_local std::array<Set, 1 << kSetBits> sets;
  const std::type_info& type = typeid(*c);
  // Fibonacci hashing spreads addresses that differ only in a few middle bits.
  const std::uint64_t key = reinterpret_cast<std::uintptr_t>(&type);
  Set& set = sets[(key * 0x9E3779B97F4A7C15ull) >> (64 - kSetBits)];
  char* base = reinterpret_cast<char*>(c);
  int w = set.way[set.last].type == &type ? set.last : 1 - set.last;
  if (set.way[w].type != &type) {
    w = 1 - set.last;
    auto* r = dynamic_cast<Renderable*>(c);
    auto* g = dynamic_cast<SortingGroup*>(c);
    set.way[w] = {&type, r ? reinterpret_cast<char*>(r) - base : -1,
                  g ? reinterpret_cast<char*>(g) - base : -1};
  }
  set.last = w;
  const Slot& slot = set.way[w];
  return {slot.renderable < 0 ? nullptr : reinterpret_cast<Renderable*>(base + slot.renderable),
          slot.sorting < 0 ? nullptr : reinterpret_cast<SortingGroup*>(base + slot.sorting)};
}

bool IsDrawn(Component* c) {
  return c->enabled() && !c->isBeingDestroyed();
}

// The object's drawing components (at most this many are looked at on the stack; objects
// with more take the slow way), and the sorting order its subtree draws at.
constexpr std::size_t kInlineRenderables = 8;

int SortingOf(const GameObject& object, int inherited) {
  for (std::size_t i = 0; i < object.componentCount(); ++i) {
    SortingGroup* group = KindOf(object.component(i)).sorting;
    if (group && group->enabled() && group->overrideSorting()) return group->sortingOrder();
  }
  return inherited;
}

void Visit(const GameObject& object, int inherited,
           const std::function<void(Renderable&, int)>& visit) {
  if (!object.activeSelf()) return;
  int order = SortingOf(object, inherited);
  for (std::size_t i = 0; i < object.componentCount(); ++i) {
    Renderable* r = KindOf(object.component(i)).renderable;
    if (r && IsDrawn(r)) visit(*r, order);
  }
  for (std::size_t i = 0; i < object.childCount(); ++i) Visit(*object.child(i), order, visit);
}

void Build(const GameObject& object, int inherited, DrawList& list) {
  if (!object.activeSelf()) return;
  // One look at each component finds both the sorting group and what draws.
  const std::size_t n = object.componentCount();
  int order = inherited;
  bool grouped = false;
  Renderable* drawn[kInlineRenderables];
  std::size_t count = 0;
  bool more = false;  // drawing components past the inline ones
  for (std::size_t i = 0; i < n; ++i) {
    Kind k = KindOf(object.component(i));
    if (!grouped && k.sorting && k.sorting->enabled() && k.sorting->overrideSorting()) {
      order = k.sorting->sortingOrder();
      grouped = true;
    }
    if (k.renderable && IsDrawn(k.renderable)) {
      if (count < kInlineRenderables)
        drawn[count++] = k.renderable;
      else
        more = true;
    }
  }
  if (more) {
    // Rare: an object with many drawing components; walk them in order again.
    count = 0;
    for (std::size_t i = 0; i < n; ++i) {
      Renderable* r = KindOf(object.component(i)).renderable;
      if (!r || !IsDrawn(r)) continue;
      list.SetSortingOrder(order);
      r->Draw(list);
    }
  } else {
    for (std::size_t i = 0; i < count; ++i) {
      list.SetSortingOrder(order);
      drawn[i]->Draw(list);
    }
  }
  for (std::size_t i = 0; i < object.childCount(); ++i) Build(*object.child(i), order, list);
  if (!more) {
    for (std::size_t i = count; i-- > 0;) {
      list.SetSortingOrder(order);
      drawn[i]->DrawAfterChildren(list);
    }
    return;
  }
  for (std::size_t i = n; i-- > 0;) {
    Renderable* r = KindOf(object.component(i)).renderable;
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
