/*
 * Loads a controller from its JSON file on first request and hands the same shared object to later
 * callers, keeping only those that parsed without error.
 */
#include "engine/fx/animator_controller_cache.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/engine.h"

namespace engine {

AnimatorControllerCache::AnimatorControllerCache(Engine& engine) : engine_(engine) {}

std::shared_ptr<const AnimatorController> AnimatorControllerCache::Load(std::string_view name,
                                                                        std::string* error) {
  std::string key(name);
  if (auto it = controllers_.find(key); it != controllers_.end()) return it->second;
  auto file = engine_.options().assetsDir / "art" / "animations" / (key + ".json");
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  // The last argument turns exceptions off, so bad JSON comes back as a discarded value.
  auto j = nlohmann::json::parse(text.str(), nullptr, false);
  auto controller = std::make_shared<AnimatorController>();
  // The stream is tested first, because an unreadable file leaves empty text that would otherwise
  // be reported as invalid JSON.
  std::string why = !in                ? "cannot be read"
                    : j.is_discarded() ? "not valid JSON"
                                       : ParseAnimatorController(j, *controller);
  if (!why.empty()) {
    if (error) *error = file.string() + ": " + why;
    return nullptr;
  }
  // A file that gives no name is known by the name it was requested under.
  if (controller->name.empty()) controller->name = key;
  controllers_[key] = controller;
  return controller;
}

}  // namespace engine
