#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/engine_system.h"
#include "engine/fx/animation_clip.h"

namespace engine {

class Engine;

// Controllers read from assets/art/animations/NAME.json, once each, so every animator that
// names one shares its clips (an event added to a clip is added for all of them).
class AnimatorControllerCache : public EngineSystem {
 public:
  explicit AnimatorControllerCache(Engine& engine);
  // The controller named `name`; null, with the reason in `error`, when it is missing or
  // malformed (not cached, so a fixed file loads on the next try).
  std::shared_ptr<const AnimatorController> Load(std::string_view name, std::string* error);

 private:
  Engine& engine_;
  std::unordered_map<std::string, std::shared_ptr<const AnimatorController>> controllers_;
};

}  // namespace engine
