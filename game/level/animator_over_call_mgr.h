#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/core/engine_system.h"
#include "game/level/animator_call_element.h"

namespace engine {
class Animator;
class Engine;
}  // namespace engine

namespace game {

// Calls code back when an animator's clip reaches its end, without the clips having been
// authored with such events. Registering a callback for an animator prepares it once: a relay
// (AnimatorOverCall) goes on its object and every clip of its controller gets an "OverCall"
// event at its end, unless it has one (clips shared with another animator get it only once).
class AnimatorOverCallMgr : public engine::EngineSystem {
 public:
  static constexpr const char* kEventName = "OverCall";

  explicit AnimatorOverCallMgr(engine::Engine&) {}

  // The registry of the current engine, made on first use.
  static AnimatorOverCallMgr& I();

  // The key of an animator: the instance id of its object, in decimal.
  static std::string KeyOf(const engine::Animator& animator);

  // Registers a callback for the ends of `animator`'s clips; a callback already held is held
  // once (it moves to the end of the list).
  void AddListener(engine::Animator& animator, const AnimatorOverAction& callback);
  void AddListener(engine::Animator& animator, const AnimatorStateAction& callback);
  // Forgets a callback; nothing happens for an animator never registered.
  void RemoveListener(engine::Animator& animator, const AnimatorOverAction& callback);
  void RemoveListener(engine::Animator& animator, const AnimatorStateAction& callback);

  // An end event fired for `key`: the lasting callbacks run once per layer with the state on
  // that layer, then the one-shot callbacks run and are forgotten. Unknown keys do nothing.
  void HandleEvent(std::string_view key);
  // Forgets the key's callbacks (its object is gone).
  void RemoveHandleEvent(std::string_view key);

  bool Has(std::string_view key) const { return callManager.find(key) != callManager.end(); }
  const AnimatorCallElement* Find(std::string_view key) const;

  std::map<std::string, AnimatorCallElement, std::less<>> callManager;

 private:
  AnimatorCallElement& ElementFor(engine::Animator& animator);
  static void Prepare(engine::Animator& animator, const std::string& key);
};

}  // namespace game
