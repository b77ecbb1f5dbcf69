#include "engine/res/component_registry.h"

#include <algorithm>
#include <exception>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"

namespace engine {

ComponentRegistry& ComponentRegistry::Of() {
  return Engine::Current().Get<ComponentRegistry>();
}

void ComponentRegistry::Register(std::string typeName, Factory factory) {
  factories_[std::move(typeName)] = std::move(factory);
}

bool ComponentRegistry::Has(std::string_view typeName) const {
  return factories_.count(std::string(typeName)) != 0;
}

std::string ComponentRegistry::Create(std::string_view typeName, GameObject& object,
                                      const nlohmann::json& fields) const {
  auto it = factories_.find(std::string(typeName));
  if (it == factories_.end() || !it->second) {
    return "unknown component type '" + std::string(typeName) + "'";
  }
  // A factory reading a field of the wrong type with get<T>() throws; that is bad data, not
  // a crash, so it comes back as the factory's error.
  try {
    return it->second(object, fields);
  } catch (const nlohmann::json::exception& e) {
    return std::string(typeName) + ": " + e.what();
  } catch (const std::exception& e) {
    return std::string(typeName) + ": " + e.what();
  }
}

std::vector<std::string> ComponentRegistry::TypeNames() const {
  std::vector<std::string> names;
  for (const auto& [name, factory] : factories_) names.push_back(name);
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace engine
