/*
 * Turns controller JSON into layers, states and clips, and answers what playback asks of them,
 * such as a track's value at a given time or the state with a given name. Parsing runs top down,
 * and each helper hands on a `where` path that grows with the list index, so a ClipError names the
 * spot it came from. ParseAnimatorController catches those errors and returns them as text. Keys
 * are put in time order during parsing, and Evaluate depends on that order.
 */
#include "engine/fx/animation_clip.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace engine {

namespace {

using nlohmann::json;

struct ClipError {
  std::string what;
};

const json& Required(const json& obj, const char* key, const std::string& where) {
  auto it = obj.find(key);
  if (it == obj.end()) throw ClipError{where + ": missing \"" + key + "\""};
  return *it;
}

// An absent key yields the fallback, but a key of the wrong type is an error. `where` only labels
// messages; the default is the last argument.
std::string Text(const json& obj, const char* key, const std::string& where,
                 std::string fallback = {}) {
  auto it = obj.find(key);
  if (it == obj.end()) return fallback;
  if (!it->is_string()) throw ClipError{where + "." + key + ": expected a text"};
  return it->get<std::string>();
}

float Number(const json& obj, const char* key, const std::string& where, float fallback) {
  auto it = obj.find(key);
  if (it == obj.end()) return fallback;
  if (!it->is_number()) throw ClipError{where + "." + key + ": expected a number"};
  return it->get<float>();
}

AnimationTrack ParseTrack(const json& j, const std::string& where) {
  AnimationTrack t;
  t.path = Text(j, "path", where);
  t.property = Text(j, "property", where);
  if (t.property.empty()) throw ClipError{where + ": missing \"property\""};
  t.step = j.value("step", false);
  const json& keys = Required(j, "keys", where);
  if (!keys.is_array() || keys.empty())
    throw ClipError{where + ".keys: expected [[time, value], ...]"};
  for (size_t i = 0; i < keys.size(); ++i) {
    const json& k = keys[i];
    if (!k.is_array() || k.size() != 2 || !k[0].is_number() ||
        !(k[1].is_number() || k[1].is_boolean())) {
      throw ClipError{where + ".keys[" + std::to_string(i) + "]: expected [time, value]"};
    }
    // Booleans become 1 or 0, so an "active" track can be written with true and false and still be
    // compared with 0.5.
    float v = k[1].is_boolean() ? (k[1].get<bool>() ? 1.0f : 0.0f) : k[1].get<float>();
    t.keys.push_back({k[0].get<float>(), v});
  }
  // Evaluate scans forward and needs ascending times. The stable sort keeps file order among equal
  // times, so two keys at one time make a jump from the first value to the second.
  std::stable_sort(t.keys.begin(), t.keys.end(),
                   [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
  return t;
}

std::shared_ptr<AnimationClip> ParseClip(const json& j, const std::string& where) {
  if (!j.is_object()) throw ClipError{where + ": expected an object"};
  auto clip = std::make_shared<AnimationClip>();
  clip->name = Text(j, "name", where);
  clip->loop = j.value("loop", false);
  float last = 0;
  if (auto it = j.find("tracks"); it != j.end()) {
    for (size_t i = 0; i < it->size(); ++i) {
      clip->tracks.push_back(ParseTrack((*it)[i], where + ".tracks[" + std::to_string(i) + "]"));
      last = std::max(last, clip->tracks.back().keys.back().time);
    }
  }
  if (auto it = j.find("events"); it != j.end()) {
    for (size_t i = 0; i < it->size(); ++i) {
      std::string at = where + ".events[" + std::to_string(i) + "]";
      const json& e = (*it)[i];
      clip->AddEvent({Number(e, "time", at, 0), Text(e, "function", at), Text(e, "string", at),
                      Number(e, "float", at, 0)});
    }
  }
  // Without "length" the clip ends at its latest key: tracks ending at 0.5 and 1.5 give 1.5.
  // Events do not extend it. The floor of 0.001 keeps the animator's divisions and fmod by length
  // away from zero.
  clip->length = std::max(0.001f, Number(j, "length", where, last));
  return clip;
}

AnimatorLayer ParseLayer(const json& j, const std::string& where) {
  AnimatorLayer layer;
  layer.name = Text(j, "name", where, "Base Layer");
  layer.defaultState = Text(j, "default", where);
  const json& states = Required(j, "states", where);
  if (!states.is_array()) throw ClipError{where + ".states: expected a list"};
  for (size_t i = 0; i < states.size(); ++i) {
    std::string at = where + ".states[" + std::to_string(i) + "]";
    AnimatorState s;
    s.name = Text(states[i], "name", at);
    if (s.name.empty()) throw ClipError{at + ": missing \"name\""};
    s.speed = Number(states[i], "speed", at, 1);
    s.next = Text(states[i], "next", at);
    s.clip = ParseClip(Required(states[i], "clip", at), at + ".clip");
    // An unnamed clip takes its state's name.
    if (s.clip->name.empty()) s.clip->name = s.name;
    layer.states.push_back(std::move(s));
  }
  return layer;
}

}  // namespace

float AnimationTrack::Evaluate(float t) const {
  if (keys.empty()) return 0;
  if (t <= keys.front().time) return keys.front().value;
  for (size_t i = 1; i < keys.size(); ++i) {
    // The strict comparison means t is at or past key i - 1 and before key i, so the division
    // below never sees a zero gap, even with duplicate times. Keys (0, 0) and (2, 10) at t = 0.5
    // give 0 + 10 * 0.5 / 2 = 2.5.
    if (t < keys[i].time) {
      const Keyframe& a = keys[i - 1];
      const Keyframe& b = keys[i];
      if (step) return a.value;
      return a.value + (b.value - a.value) * (t - a.time) / (b.time - a.time);
    }
  }
  return keys.back().value;
}

bool AnimationClip::HasEvent(std::string_view functionName) const {
  return std::any_of(events.begin(), events.end(),
                     [&](const AnimationEvent& e) { return e.functionName == functionName; });
}

void AnimationClip::AddEvent(AnimationEvent event) {
  // upper_bound places the event after others with the same time, so ties keep the order in which
  // they were added.
  auto at = std::upper_bound(events.begin(), events.end(), event.time,
                             [](float t, const AnimationEvent& e) { return t < e.time; });
  events.insert(at, std::move(event));
}

const AnimatorState* AnimatorLayer::Find(std::string_view state) const {
  for (const auto& s : states) {
    if (s.name == state) return &s;
  }
  return nullptr;
}

std::vector<std::shared_ptr<AnimationClip>> AnimatorController::Clips() const {
  std::vector<std::shared_ptr<AnimationClip>> clips;
  for (const auto& layer : layers) {
    for (const auto& s : layer.states) {
      // Clips are compared by pointer, so two separate clips with equal content are both listed.
      if (std::find(clips.begin(), clips.end(), s.clip) == clips.end()) clips.push_back(s.clip);
    }
  }
  return clips;
}

std::string ParseAnimatorController(const json& j, AnimatorController& out) {
  if (!j.is_object()) return "expected an object";
  // Filled separately and moved to `out` only at the end, so a failed parse leaves the caller's
  // controller as it was.
  AnimatorController c;
  try {
    c.name = Text(j, "name", "controller");
    if (auto it = j.find("layers"); it != j.end()) {
      if (!it->is_array()) throw ClipError{"layers: expected a list"};
      for (size_t i = 0; i < it->size(); ++i)
        c.layers.push_back(ParseLayer((*it)[i], "layers[" + std::to_string(i) + "]"));
    } else if (j.contains("states")) {
      c.layers.push_back(ParseLayer(j, "controller"));
    }
  } catch (const ClipError& e) {
    return e.what;
  } catch (const json::exception& e) {
    return e.what();
  }
  out = std::move(c);
  return {};
}

}  // namespace engine
