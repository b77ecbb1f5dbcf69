#include "engine/render/render_walk.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/renderable.h"
#include "engine/render/sorting_group.h"

namespace engine {

namespace {

int SortingOf(const GameObject& object, int inherited) {
  for (std::size_t i = 0; i < object.componentCount(); ++i) {
    auto* group = dynamic_cast<SortingGroup*>(object.component(i));
    if (group && group->enabled() && group->overrideSorting()) return group->sortingOrder();
  }
  return inherited;
}

bool IsDrawn(Component* c) { return c->enabled() && !c->isBeingDestroyed(); }

void Visit(const GameObject& object, int inherited,
           const std::function<void(Renderable&, int)>& visit) {
  if (!object.activeSelf()) return;
  int order = SortingOf(object, inherited);
  for (std::size_t i = 0; i < object.componentCount(); ++i) {
    auto* r = dynamic_cast<Renderable*>(object.component(i));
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
    auto* r = dynamic_cast<Renderable*>(object.component(i));
    if (!r || !IsDrawn(r)) continue;
    any = true;
    list.SetSortingOrder(order);
    r->Draw(list);
  }
  for (std::size_t i = 0; i < object.childCount(); ++i) Build(*object.child(i), order, list);
  if (!any) return;
  for (std::size_t i = n; i-- > 0;) {
    auto* r = dynamic_cast<Renderable*>(object.component(i));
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
}

}  // namespace engine
