/*
 * Turns a JSON object into a ParticleSettings. ParseParticleSettings works on a copy of the
 * caller's settings and passes it through three group parsers, which look keys up with IfHas and
 * hand each value to a small converter. Converters take the value and its path within the object,
 * and throw a FieldError starting with that path when the value doesn't fit. The first error ends
 * the parse, and the copy replaces the caller's settings only when everything was read. Keys that
 * no parser asks for are ignored.
 */
#include "engine/fx/particle_settings.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace engine {

namespace {

using nlohmann::json;

// Raised only inside this file; ParseParticleSettings turns it into the returned text.
struct FieldError {
  std::string what;
};

float Number(const json& v, const std::string& key) {
  if (!v.is_number()) throw FieldError{key + ": expected a number"};
  return v.get<float>();
}

// Strict: 0 and 1 are refused, as is the string "true".
bool Bool(const json& v, const std::string& key) {
  if (!v.is_boolean()) throw FieldError{key + ": expected true or false"};
  return v.get<bool>();
}

// A single number gives min == max, which FloatRange::Pick returns without drawing a random
// number. A pair is neither sorted nor checked for order, because gravity and box read theirs
// through here as x and y: [3, -9.8] has to come back in that order.
FloatRange Range(const json& v, const std::string& key) {
  if (v.is_number()) return {v.get<float>(), v.get<float>()};
  if (v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number()) {
    return {v[0].get<float>(), v[1].get<float>()};
  }
  throw FieldError{key + ": expected a number or [min, max]"};
}

// A value that isn't a string and a string FromHex can't read end in the same error.
Color ColorOf(const json& v, const std::string& key) {
  if (v.is_string()) {
    if (auto c = Color::FromHex(v.get<std::string>())) return *c;
  }
  throw FieldError{key + ": expected a colour \"#RRGGBB\" or \"#RRGGBBAA\""};
}

// An absent key leaves the setting as it was. A key present with null still reaches `fn`, so the
// converters here report it as an error.
template <class Fn>
void IfHas(const json& f, const char* key, Fn fn) {
  if (auto it = f.find(key); it != f.end()) fn(*it, std::string(key));
}

// One colour is written to both ends, so the blend drawn for each particle has nothing to vary. A
// list of any length but two goes to ColorOf as a whole and fails there.
void ParseColors(const json& v, const std::string& key, ParticleSettings& s) {
  if (v.is_array() && v.size() == 2) {
    s.startColor = ColorOf(v[0], key + "[0]");
    s.startColor2 = ColorOf(v[1], key + "[1]");
  } else {
    s.startColor = s.startColor2 = ColorOf(v, key);
  }
}

std::vector<Burst> ParseBursts(const json& v, const std::string& key) {
  if (!v.is_array()) throw FieldError{key + ": expected a list"};
  std::vector<Burst> bursts;
  for (size_t i = 0; i < v.size(); ++i) {
    std::string at = key + "[" + std::to_string(i) + "]";
    if (!v[i].is_object()) throw FieldError{at + ": expected {time, count, ...}"};
    // Fields missing from an entry take Burst's defaults: {"time": 0.5} is one burst of 10
    // particles.
    Burst b;
    IfHas(v[i], "time",
          [&](const json& x, const std::string& k) { b.time = Number(x, at + "." + k); });
    IfHas(v[i], "count", [&](const json& x, const std::string& k) {
      FloatRange r = Range(x, at + "." + k);
      // The casts drop the fraction, so [2.9, 5.9] becomes 2 to 5. Both ends can be drawn, since
      // the emitter adds 1 to countMax when it picks.
      b.countMin = static_cast<int>(r.min);
      b.countMax = static_cast<int>(r.max);
    });
    IfHas(v[i], "cycles", [&](const json& x, const std::string& k) {
      b.cycles = static_cast<int>(Number(x, at + "." + k));
    });
    IfHas(v[i], "interval",
          [&](const json& x, const std::string& k) { b.interval = Number(x, at + "." + k); });
    bursts.push_back(b);
  }
  return bursts;
}

// T appears only in the return type, so callers must name it. `read` converts the second half of
// each pair; Number and ColorOf fit because they share the (value, path) signature.
template <class T, class ReadValue>
std::vector<std::pair<float, T>> Keys(const json& v, const std::string& key, ReadValue read) {
  if (!v.is_array()) throw FieldError{key + ": expected [[time, value], ...]"};
  std::vector<std::pair<float, T>> keys;
  for (size_t i = 0; i < v.size(); ++i) {
    std::string at = key + "[" + std::to_string(i) + "]";
    if (!v[i].is_array() || v[i].size() != 2) throw FieldError{at + ": expected [time, value]"};
    keys.emplace_back(Number(v[i][0], at + "[0]"), read(v[i][1], at + "[1]"));
  }
  // Evaluate walks the keys expecting ascending times. The sort is stable so that keys with equal
  // times stay in file order, which is how a jump is written: [[0, 1], [0.5, 1], [0.5, 0], [1, 0]]
  // reads 1 up to 0.5 and 0 after it. Swapping the middle two would turn that into a ramp.
  std::stable_sort(keys.begin(), keys.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  return keys;
}

// "edge" and "line" are two names for one shape. Matching is case-sensitive, and a value that
// isn't a string matches no name and reaches the error, where dump() can print any JSON value.
EmitShape ShapeType(const json& v, const std::string& key) {
  static const std::pair<const char*, EmitShape> kTypes[] = {
      {"point", EmitShape::Point}, {"circle", EmitShape::Circle}, {"box", EmitShape::Box},
      {"edge", EmitShape::Edge},   {"line", EmitShape::Edge},     {"cone", EmitShape::Cone}};
  for (const auto& [name, type] : kTypes) {
    if (v.is_string() && v.get<std::string>() == name) return type;
  }
  throw FieldError{key + ": unknown shape " + v.dump()};
}

EmitterShape ParseShape(const json& v, const std::string& key) {
  if (!v.is_object()) throw FieldError{key + ": expected {type, ...}"};
  // Starts from the defaults, not from the shape already in the settings: {"type": "circle"} over
  // a shape of radius 2 gives radius 0.
  EmitterShape s;
  auto at = [&](const std::string& k) { return key + "." + k; };
  IfHas(v, "type", [&](const json& x, const std::string& k) { s.type = ShapeType(x, at(k)); });
  IfHas(v, "radius", [&](const json& x, const std::string& k) { s.radius = Number(x, at(k)); });
  IfHas(v, "edge", [&](const json& x, const std::string& k) { s.fromEdge = Bool(x, at(k)); });
  IfHas(v, "arc", [&](const json& x, const std::string& k) { s.arc = Number(x, at(k)); });
  IfHas(v, "length", [&](const json& x, const std::string& k) { s.length = Number(x, at(k)); });
  IfHas(v, "angle", [&](const json& x, const std::string& k) { s.angle = Number(x, at(k)); });
  IfHas(v, "rotation", [&](const json& x, const std::string& k) { s.rotation = Number(x, at(k)); });
  IfHas(v, "randomDirection",
        [&](const json& x, const std::string& k) { s.randomDirection = Bool(x, at(k)); });
  IfHas(v, "box", [&](const json& x, const std::string& k) {
    // Range serves as a width and height reader here: [4, 2] is 4 wide and 2 high, and a plain 3
    // is a 3 by 3 square.
    FloatRange r = Range(x, at(k));
    s.box = {r.min, r.max};
  });
  return s;
}

void ParseEmission(const json& f, ParticleSettings& s) {
  // The floor keeps cycles from being empty. With a duration of 0, a looping system's walk in
  // Simulate would use up no time and stop only at its cycle cap, and a one-shot system's window
  // would emit nothing.
  IfHas(f, "duration",
        [&](const json& v, const std::string& k) { s.duration = std::max(0.01f, Number(v, k)); });
  IfHas(f, "loop", [&](const json& v, const std::string& k) { s.looping = Bool(v, k); });
  IfHas(f, "startDelay", [&](const json& v, const std::string& k) { s.startDelay = Number(v, k); });
  IfHas(f, "prewarm", [&](const json& v, const std::string& k) { s.prewarm = Bool(v, k); });
  IfHas(f, "playOnAwake", [&](const json& v, const std::string& k) { s.playOnAwake = Bool(v, k); });
  IfHas(f, "maxParticles", [&](const json& v, const std::string& k) {
    s.maxParticles = static_cast<int>(Number(v, k));
  });
  IfHas(f, "rate", [&](const json& v, const std::string& k) { s.rateOverTime = Number(v, k); });
  IfHas(f, "bursts", [&](const json& v, const std::string& k) { s.bursts = ParseBursts(v, k); });
  IfHas(f, "shape", [&](const json& v, const std::string& k) { s.shape = ParseShape(v, k); });
  IfHas(f, "unscaledTime",
        [&](const json& v, const std::string& k) { s.useUnscaledTime = Bool(v, k); });
  // Comparing a json value with a string is simply false for other types, so a number or null
  // lands in the error branch too.
  IfHas(f, "space", [&](const json& v, const std::string& k) {
    if (v == "local")
      s.space = SimulationSpace::Local;
    else if (v == "world")
      s.space = SimulationSpace::World;
    else
      throw FieldError{k + ": expected \"local\" or \"world\""};
  });
}

void ParseParticles(const json& f, ParticleSettings& s) {
  IfHas(f, "lifetime", [&](const json& v, const std::string& k) { s.startLifetime = Range(v, k); });
  IfHas(f, "speed", [&](const json& v, const std::string& k) { s.startSpeed = Range(v, k); });
  IfHas(f, "size", [&](const json& v, const std::string& k) { s.startSize = Range(v, k); });
  IfHas(f, "rotation", [&](const json& v, const std::string& k) { s.startRotation = Range(v, k); });
  IfHas(f, "angularVelocity",
        [&](const json& v, const std::string& k) { s.angularVelocity = Range(v, k); });
  IfHas(f, "color", [&](const json& v, const std::string& k) { ParseColors(v, k, s); });
  IfHas(f, "aspect", [&](const json& v, const std::string& k) { s.aspect = Number(v, k); });
  IfHas(f, "drag", [&](const json& v, const std::string& k) { s.drag = Number(v, k); });
  // A plain number pulls down, so 9.8 becomes {0, -9.8}. A pair is taken as x and y with its signs
  // unchanged, so there a downward pull needs a negative y.
  IfHas(f, "gravity", [&](const json& v, const std::string& k) {
    if (v.is_number())
      s.gravity = {0, -v.get<float>()};
    else {
      FloatRange r = Range(v, k);
      s.gravity = {r.min, r.max};
    }
  });
  IfHas(f, "sizeOverLifetime", [&](const json& v, const std::string& k) {
    s.sizeOverLifetime.keys = Keys<float>(v, k, Number);
  });
  IfHas(f, "colorOverLifetime", [&](const json& v, const std::string& k) {
    s.colorOverLifetime.keys = Keys<Color>(v, k, ColorOf);
  });
}

void ParseLook(const json& f, ParticleSettings& s) {
  // The name isn't looked up here; the particle system does that when it first needs the sprite.
  IfHas(f, "sprite", [&](const json& v, const std::string& k) {
    if (!v.is_string()) throw FieldError{k + ": expected a sprite name"};
    s.sprite = v.get<std::string>();
  });
  IfHas(f, "blend", [&](const json& v, const std::string& k) {
    if (v == "alpha")
      s.blend = BlendMode::Alpha;
    else if (v == "additive")
      s.blend = BlendMode::Additive;
    else
      throw FieldError{k + ": expected \"alpha\" or \"additive\""};
  });
  IfHas(f, "sortingOrder", [&](const json& v, const std::string& k) {
    s.sortingOrder = static_cast<int>(Number(v, k));
    // Draw applies the order only when this flag is set, so an explicit 0 differs from leaving the
    // key out.
    s.hasSortingOrder = true;
  });
  IfHas(f, "showInMask", [&](const json& v, const std::string& k) { s.showInMask = Bool(v, k); });
}

}  // namespace

std::string ParseParticleSettings(const json& fields, ParticleSettings& out) {
  if (!fields.is_object()) return "expected an object of fields";
  // All parsing goes into this copy, so an error in even the last field leaves `out` untouched.
  ParticleSettings s = out;
  try {
    // The order of these calls only decides which error is reported when several fields are wrong:
    // a bad duration hides a bad blend.
    ParseEmission(fields, s);
    ParseParticles(fields, s);
    ParseLook(fields, s);
  } catch (const FieldError& e) {
    return e.what;
  } catch (const json::exception& e) {
    // Errors raised by the JSON library itself come back in its own words, without a field path in
    // front.
    return e.what();
  }
  out = std::move(s);
  return {};
}

}  // namespace engine
