#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/engine_system.h"

namespace engine {

class Engine;
class GameObject;

// Maps the component type names of prefab files ("Image", "Button", "Block") to factories.
//
// Modules register their own types explicitly at start-up (no static initialisers):
//   registry.Register("Image", [](GameObject& go, const nlohmann::json& f) -> std::string {
//     auto& image = go.AddComponent<Image>();
//     ...read f...
//     return {};  // or "sprite: expected a text"
//   });
class ComponentRegistry : public EngineSystem {
 public:
  // Adds and configures the component on `object` from `fields` (the component's whole JSON
  // object, "type" included). Returns an empty text on success, else what is wrong with the
  // fields (the loader adds the file and path). The object is inactive while a prefab builds,
  // so the component's Awake runs later, with the whole tree in place.
  using Factory = std::function<std::string(GameObject& object, const nlohmann::json& fields)>;

  explicit ComponentRegistry(Engine&) {}

  // The registry of the current engine (created on first use).
  static ComponentRegistry& Of();

  // Registers (or replaces) the factory for `typeName`.
  void Register(std::string typeName, Factory factory);
  bool Has(std::string_view typeName) const;
  // Runs the factory for `typeName`; an unknown type gives "unknown component type 'T'".
  std::string Create(std::string_view typeName, GameObject& object,
                     const nlohmann::json& fields) const;
  // Registered names, sorted (for diagnostics).
  std::vector<std::string> TypeNames() const;

 private:
  std::unordered_map<std::string, Factory> factories_;
};

}  // namespace engine
