#pragma once

#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/color.h"
#include "engine/core/random.h"
#include "engine/core/vec2.h"
#include "engine/render/draw_list.h"

namespace engine {

// A value drawn uniformly from [min, max] for each new particle.
struct FloatRange {
  float min = 0;
  float max = 0;
  float Pick(Random& random) const { return min == max ? min : random.Range(min, max); }
};

// A piecewise linear curve over 0..1 of a particle's life; no keys reads 1 everywhere.
// (Inline: read for every particle drawn, where a call would make the drawing loop put all
// it holds aside.)
struct FloatCurve {
  std::vector<std::pair<float, float>> keys;  // (time, value), time ascending
  float Evaluate(float t) const {
    if (keys.empty()) return 1;
    if (t <= keys.front().first) return keys.front().second;
    for (size_t i = 1; i < keys.size(); ++i) {
      if (t <= keys[i].first) {
        const auto& [t0, v0] = keys[i - 1];
        const auto& [t1, v1] = keys[i];
        return t1 > t0 ? v0 + (v1 - v0) * (t - t0) / (t1 - t0) : v1;
      }
    }
    return keys.back().second;
  }
};

// A colour gradient over 0..1 of a particle's life; no keys reads white everywhere.
struct ColorGradient {
  std::vector<std::pair<float, Color>> keys;
  Color Evaluate(float t) const {
    if (keys.empty()) return Color::White();
    if (t <= keys.front().first) return keys.front().second;
    for (size_t i = 1; i < keys.size(); ++i) {
      if (t <= keys[i].first) {
        const auto& [t0, c0] = keys[i - 1];
        const auto& [t1, c1] = keys[i];
        return t1 > t0 ? Color::Lerp(c0, c1, (t - t0) / (t1 - t0)) : c1;
      }
    }
    return keys.back().second;
  }
};

// `count` particles at `time` seconds into each cycle of the system, repeated `cycles` times
// `interval` apart.
struct Burst {
  float time = 0;
  int countMin = 10;
  int countMax = 10;
  int cycles = 1;
  float interval = 0.05f;
};

enum class EmitShape { Point, Circle, Box, Edge, Cone };
enum class SimulationSpace { Local, World };

// Where new particles start and which way they fly, in the emitter's own space.
//   Point: at the origin, in a random direction within `arc` degrees around `rotation`.
//   Circle: in a disc of `radius` (on its rim when `fromEdge`), flying outwards.
//   Box: anywhere in `box` (width, height), flying along `rotation`.
//   Edge: on a line of `length` across the emitter, flying along `rotation`.
//   Cone: from a disc of `radius`, within `angle` degrees either side of `rotation`.
// `rotation` is in degrees, 90 = up. `randomDirection` gives every shape random directions.
struct EmitterShape {
  EmitShape type = EmitShape::Point;
  float radius = 0;
  bool fromEdge = false;
  float arc = 360;
  Vec2 box{1, 1};
  float length = 1;
  float angle = 25;
  float rotation = 90;
  bool randomDirection = false;
};

// Everything a particle system plays, as an effect file gives it. Units are world units and
// seconds; sizes and positions follow the emitter's own scale but not its parents' (an effect
// looks the same under a canvas as at the scene root).
struct ParticleSettings {
  // Read by every frame's simulation and emission, so kept together.
  float duration = 1;
  float startDelay = 0;
  bool looping = false;
  bool useUnscaledTime = false;
  SimulationSpace space = SimulationSpace::Local;
  float rateOverTime = 0;
  int maxParticles = 200;
  Vec2 gravity{0, 0};  // world units per second squared
  float drag = 0;      // share of speed lost per second
  FloatRange startLifetime{1, 1};
  FloatRange startSpeed{1, 1};
  FloatRange startSize{0.1f, 0.1f};
  FloatRange startRotation{0, 0};    // degrees
  FloatRange angularVelocity{0, 0};  // degrees per second
  Color startColor = Color::White();
  Color startColor2 = Color::White();  // each particle picks between the two
  std::vector<Burst> bursts;
  EmitterShape shape;
  // Read when playing starts or when drawn.
  bool prewarm = false;
  bool playOnAwake = true;
  bool hasSortingOrder = false;
  bool showInMask = false;
  float aspect = 1;  // width / height of each particle, on top of the sprite's
  FloatCurve sizeOverLifetime;
  ColorGradient colorOverLifetime;
  std::string sprite;  // empty: a soft round dot
  BlendMode blend = BlendMode::Alpha;
  int sortingOrder = 0;
};

// Reads the fields of a "ParticleSystem" entry of an effect or layout file into `out`
// (fields absent keep their values). Returns what is wrong ("bursts[1].count: expected a
// number or [min, max]"), empty when all is well.
//   duration, loop, startDelay, prewarm, playOnAwake, maxParticles, rate, drag, unscaledTime,
//   showInMask, aspect: numbers / bools; lifetime, speed, size, rotation, angularVelocity: a number
//   or [min, max]; color: "#hex" or ["#hex", "#hex"]; bursts: [{time, count, cycles, interval}];
//   sizeOverLifetime: [[t, v], ...]; colorOverLifetime: [[t, "#hex"], ...]; gravity: a number
//   (down) or [x, y]; shape: {type: point|circle|box|edge|cone, radius, edge, arc, box, length,
//   angle, rotation, randomDirection}; space: local|world; sprite; blend: alpha|additive;
//   sortingOrder.
std::string ParseParticleSettings(const nlohmann::json& fields, ParticleSettings& out);

}  // namespace engine
