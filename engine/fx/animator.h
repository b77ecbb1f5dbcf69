#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/fx/animation_clip.h"

namespace engine {

class GameObject;

// Plays the states of a controller on the object and its children, one state per layer.
//
// Time runs in Update (scaled, or real time when `unscaledTime`), times the animator's speed
// and the state's. Each frame the clip is sampled and its tracks written to their objects, then
// the events whose time was passed are handed to the listeners, each once per pass: a clip that
// loops fires them again each loop; one that does not holds its last frame after firing them
// and moves on to its state's `next` when it has one.
class Animator : public Component {
 public:
  struct StateInfo {
    std::string name;
    std::int32_t shortNameHash = 0;
    float normalizedTime = 0;  // 1 at the end of the first pass, 2 after a second loop, ...
    float length = 0;
    bool loop = false;
  };
  using EventListener = std::function<void(const AnimationEvent&)>;

  // The hash the animator gives state names (stable across runs).
  static std::int32_t StringToHash(std::string_view name);

  void SetController(std::shared_ptr<const AnimatorController> controller);
  const AnimatorController* controller() const { return controller_.get(); }
  // Plays `state` on `layer` from `normalizedTime` (0..1 of its clip). An unknown state or
  // layer is ignored with one diagnostic line.
  void Play(std::string_view state, int layer = 0, float normalizedTime = 0);
  // Applies the current frame at once (Update does it each frame).
  void Sample();
  // Advances every layer by `seconds` (before speeds), samples and fires events.
  void Advance(float seconds);

  float speed() const { return speed_; }
  void SetSpeed(float s) { speed_ = s; }
  bool unscaledTime = false;

  int layerCount() const { return static_cast<int>(layers_.size()); }
  StateInfo GetCurrentStateInfo(int layer) const;
  bool IsPlaying(int layer = 0) const;

  // Listeners get every event of every clip. The id removes it.
  int AddEventListener(EventListener fn);
  void RemoveEventListener(int id);

  void Awake() override;
  void Update() override;

 private:
  struct LayerState {
    const AnimatorState* state = nullptr;
    float time = 0;     // seconds into the state, loops included
    bool fresh = true;  // events at the very start fire on the first pass
    bool done = false;
  };

  void AdvanceLayer(LayerState& layer, float dt, std::vector<AnimationEvent>& fired);
  void StartState(LayerState& layer, const AnimatorState* state, float normalizedTime);
  void CollectEvents(const AnimationClip& clip, float from, float to, bool includeFrom,
                     std::vector<AnimationEvent>& fired) const;
  void ApplyTrack(const AnimationTrack& track, float t);
  void Fire(const std::vector<AnimationEvent>& fired);

  std::shared_ptr<const AnimatorController> controller_;
  std::vector<LayerState> layers_;
  std::vector<std::pair<int, EventListener>> listeners_;
  int nextListener_ = 1;
  float speed_ = 1;
};

}  // namespace engine
