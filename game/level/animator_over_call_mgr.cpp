/*
 * Keeps the end callbacks of animators in one map, keyed by the id of the animator's object.
 * Adding a callback creates the entry and puts a relay and clip events in place; from then on each
 * end event comes back through the relay into HandleEvent, which looks the entry up by key. The
 * entry lives until the relay is destroyed and calls RemoveHandleEvent, even if both its lists
 * have become empty.
 */
#include "game/level/animator_over_call_mgr.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/fx/animation_clip.h"
#include "engine/fx/animator.h"
#include "game/level/animator_over_call.h"

namespace game {

namespace {

// Holds `callback` once, at the end of `list`.
template <class Callback>
void AddOnce(std::vector<Callback>& list, const Callback& callback) {
  std::erase(list, callback);
  list.push_back(callback);
}

}  // namespace

AnimatorOverCallMgr& AnimatorOverCallMgr::I() {
  return engine::Engine::Current().Get<AnimatorOverCallMgr>();
}

std::string AnimatorOverCallMgr::KeyOf(const engine::Animator& animator) {
  const engine::ObjectId id = animator.gameObject().id();
  // Generation goes in the upper 32 bits, so objects with the same index but different generations
  // get different keys: generation 2, index 5 gives 8589934597.
  const std::uint64_t value = (static_cast<std::uint64_t>(id.generation) << 32) | id.index;
  return std::to_string(value);
}

const AnimatorCallElement* AnimatorOverCallMgr::Find(std::string_view key) const {
  auto it = callManager.find(key);
  return it == callManager.end() ? nullptr : &it->second;
}

AnimatorCallElement& AnimatorOverCallMgr::ElementFor(engine::Animator& animator) {
  const std::string key = KeyOf(animator);
  auto it = callManager.find(key);
  if (it == callManager.end()) {
    it = callManager.emplace(key, AnimatorCallElement{}).first;
    it->second.animator = &animator;
  }
  // Runs on every registration, but returns early once the relay is there. It leaves the map
  // alone, so `it` stays valid.
  Prepare(animator, key);
  return it->second;
}

void AnimatorOverCallMgr::Prepare(engine::Animator& animator, const std::string& key) {
  engine::GameObject& object = animator.gameObject();
  if (object.GetComponent<AnimatorOverCall>()) return;
  object.AddComponent<AnimatorOverCall>().instanceID = key;
  const engine::AnimatorController* controller = animator.controller();
  if (!controller) return;
  for (const std::shared_ptr<engine::AnimationClip>& clip : controller->Clips()) {
    // A second end event on a shared clip would run the lasting callbacks twice per end.
    if (clip && !clip->HasEvent(kEventName)) {
      engine::AnimationEvent end;
      end.time = clip->length;
      end.functionName = kEventName;
      clip->AddEvent(end);
    }
  }
}

void AnimatorOverCallMgr::AddListener(engine::Animator& animator,
                                      const AnimatorOverAction& callback) {
  AddOnce(ElementFor(animator).onOver, callback);
}

void AnimatorOverCallMgr::AddListener(engine::Animator& animator,
                                      const AnimatorStateAction& callback) {
  AddOnce(ElementFor(animator).onOverByStateNameHash, callback);
}

void AnimatorOverCallMgr::RemoveListener(engine::Animator& animator,
                                         const AnimatorOverAction& callback) {
  // Uses find, not ElementFor, so removing a callback never creates an entry or a relay.
  auto it = callManager.find(KeyOf(animator));
  if (it != callManager.end()) std::erase(it->second.onOver, callback);
}

void AnimatorOverCallMgr::RemoveListener(engine::Animator& animator,
                                         const AnimatorStateAction& callback) {
  auto it = callManager.find(KeyOf(animator));
  if (it != callManager.end()) std::erase(it->second.onOverByStateNameHash, callback);
}

void AnimatorOverCallMgr::HandleEvent(std::string_view key) {
  auto it = callManager.find(key);
  if (it == callManager.end()) return;
  // Callbacks may add, remove or run others; they run from copies, and the element is looked
  // up again afterwards in case one of them forgot it.
  const std::vector<AnimatorStateAction> lasting = it->second.onOverByStateNameHash;
  const engine::Handle<engine::Animator> animator = it->second.animator;
  if (!lasting.empty()) {
    // The handle is tested again for each layer because a callback may destroy the animator. With
    // 2 layers and 3 callbacks this makes 6 calls, and callbacks on one layer all get the hash
    // read before the first of them ran.
    for (int layer = 0; animator && layer < animator->layerCount(); ++layer) {
      const std::int32_t hash = animator->GetCurrentStateInfo(layer).shortNameHash;
      for (const AnimatorStateAction& callback : lasting) callback(layer, hash);
    }
  }
  it = callManager.find(key);
  if (it == callManager.end()) return;
  // The list is emptied before its callbacks run, so a one-shot that registers itself again waits
  // for the next end instead of running in this loop. One added by a lasting callback above still
  // runs in this same event.
  const std::vector<AnimatorOverAction> once = std::move(it->second.onOver);
  it->second.onOver.clear();
  for (const AnimatorOverAction& callback : once) callback();
}

void AnimatorOverCallMgr::RemoveHandleEvent(std::string_view key) {
  auto it = callManager.find(key);
  if (it != callManager.end()) callManager.erase(it);
}

}  // namespace game
