#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

struct Keyframe {
  float time = 0;
  float value = 0;
};

// One animated value: the property of the object at `path` (relative to the animator's object;
// empty for the object itself, "A/B" for a grandchild). Properties: "position.x",
// "position.y" (anchored position), "scale", "scale.x", "scale.y", "rotation", "alpha",
// "active" (on above 0.5). Values between keys are linear, or held when `step`.
struct AnimationTrack {
  std::string path;
  std::string property;
  std::vector<Keyframe> keys;
  bool step = false;
  float Evaluate(float t) const;
};

// A call-out at `time` seconds into a clip, handed to the animator's event listeners.
struct AnimationEvent {
  float time = 0;
  std::string functionName;
  std::string stringParameter;
  float floatParameter = 0;
};

// Keyframed tracks and events over `length` seconds. Clips are shared between the animators
// that use one controller, so an event added to a clip is seen by all of them.
struct AnimationClip {
  std::string name;
  float length = 1;
  bool loop = false;
  std::vector<AnimationTrack> tracks;
  std::vector<AnimationEvent> events;  // kept sorted by time

  bool HasEvent(std::string_view functionName) const;
  void AddEvent(AnimationEvent event);
};

struct AnimatorState {
  std::string name;
  std::shared_ptr<AnimationClip> clip;
  float speed = 1;
  std::string next;  // played when a clip that does not loop ends; empty: hold the last frame
};

struct AnimatorLayer {
  std::string name;
  std::vector<AnimatorState> states;
  std::string defaultState;  // empty: the first state
  const AnimatorState* Find(std::string_view state) const;
};

// The states and layers an animator plays.
struct AnimatorController {
  std::string name;
  std::vector<AnimatorLayer> layers;
  // Every clip once, in layer and state order.
  std::vector<std::shared_ptr<AnimationClip>> Clips() const;
};

// Reads a controller: {"name", "layers": [{"name", "default", "states": [{"name", "speed",
// "next", "clip": {"name", "length", "loop", "tracks": [{"path", "property", "keys":
// [[t, v], ...], "step"}], "events": [{"time", "function", "string", "float"}]}}]}]}. A
// controller with one layer may give "states" at the top. Returns the error ("layers[0].states[1]
// .clip.tracks[0].keys: ...") or empty.
std::string ParseAnimatorController(const nlohmann::json& json, AnimatorController& out);

}  // namespace engine
