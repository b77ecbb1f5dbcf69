#pragma once

// Finding the widgets and partners of a level piece. The pieces of the level screen live in
// one layout; each finds its widgets by name, first below its own object and then anywhere
// in the screen it belongs to (the outermost ancestor), and finds the components it talks to
// (the level screen, the controller) by the interface they implement.

#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace game {

// The outermost ancestor of `object` (the object itself at a scene root).
inline engine::GameObject& ScreenRoot(engine::GameObject& object) {
  engine::GameObject* top = &object;
  while (top->parent()) top = top->parent();
  return *top;
}

// The widget `name`: below `self` first, then anywhere in its screen. Null when absent.
inline engine::GameObject* FindWidget(engine::GameObject& self, std::string_view name) {
  if (engine::GameObject* own = self.Find(name)) return own;
  engine::GameObject& root = ScreenRoot(self);
  if (root.name() == name) return &root;
  return root.Find(name);
}

// The component `T` on widget `name` (see FindWidget), or null.
template <class T>
T* FindWidgetComponent(engine::GameObject& self, std::string_view name) {
  engine::GameObject* widget = FindWidget(self, name);
  return widget ? widget->GetComponent<T>() : nullptr;
}

// The first component of the screen, inactive objects included, that implements `T` (an
// interface such as BoardHost): ancestors first, nearest first, then the whole screen.
template <class T>
T* FindInScreen(engine::GameObject& self) {
  for (engine::GameObject* up = &self; up; up = up->parent()) {
    for (std::size_t i = 0; i < up->componentCount(); ++i) {
      if (auto* t = dynamic_cast<T*>(up->component(i))) return t;
    }
  }
  std::vector<engine::Component*> all;
  ScreenRoot(self).GetComponentsInChildren<engine::Component>(all, true);
  for (engine::Component* c : all) {
    if (auto* t = dynamic_cast<T*>(c)) return t;
  }
  return nullptr;
}

}  // namespace game
