#pragma once

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"

namespace game {

// The single-instance rule of the start scene's managers: `T` derives from
// SingletonComponent<T>, registers itself when created (Awake) and is reached everywhere with
// T::Instance().
//
// The slot is a handle, so it empties itself when its component goes (a test's engine ends,
// the scene is torn down); Instance() then searches the running engine's scene again. Each
// test therefore starts clean.
template <class T>
class SingletonComponent : public engine::Component {
 public:
  // The slot; when empty, the first live T in the current engine's scene (depth first, roots
  // in order), which is then kept. Null when the scene has none.
  static T* Instance() {
    if (T* t = slot().Get()) return t;
    if (!engine::Engine::HasCurrent()) return nullptr;
    engine::Scene& scene = engine::Engine::Current().scene();
    for (std::size_t i = 0; i < scene.rootCount(); ++i) {
      if (T* t = scene.root(i)->template GetComponentInChildren<T>(true)) {
        slot() = t;
        return t;
      }
    }
    return nullptr;
  }

  static bool Exists() { return Instance() != nullptr; }

  // Instance(), or, when the scene has none, a new T on an object of its own at the scene
  // root (named after T, without namespaces). Needs a running engine.
  static T& InstanceOrMake() {
    if (T* t = Instance()) return *t;
    std::string name = FullName();
    if (auto cut = name.rfind("::"); cut != std::string::npos) name = name.substr(cut + 2);
    T& made = engine::Engine::Current().scene().CreateObject(name).template AddComponent<T>();
    slot() = &made;
    return made;
  }

  // Registration, run when the component is created. A different live T already in the slot
  // keeps it: this one logs the warning and is never reached through Instance().
  bool SetInstance() {
    T* current = slot().Get();
    T* self = gameObject().template GetComponent<T>();
    if (current && current != self) {
      engine::Log::Warning("[SingletonComponent] Instance already set for type ", FullName());
      return false;
    }
    slot() = self;
    return self != nullptr;
  }

  void Awake() override { SetInstance(); }

  // T's full name with its namespaces ("game::GameController").
  static std::string FullName() {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> name(
        abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(typeid(T).name());
  }

 private:
  static engine::Handle<T>& slot() {
    static engine::Handle<T> handle;
    return handle;
  }
};

}  // namespace game
