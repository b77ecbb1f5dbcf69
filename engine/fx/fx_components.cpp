/*
 * Builds effect components from the JSON fields of layout and effect files. RegisterFxComponents
 * ties each type name to a factory that takes the object and its fields, adds the component and
 * returns an empty string, or returns a message saying what was wrong. The factories are
 * registered through Guarded, because the typed reads inside them throw on a wrong type and
 * callers expect text.
 */
#include "engine/fx/fx_components.h"

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/fx/animator.h"
#include "engine/fx/animator_controller_cache.h"
#include "engine/fx/line_renderer.h"
#include "engine/fx/particle_system.h"
#include "engine/fx/skeleton_graphic.h"
#include "engine/res/component_registry.h"

namespace engine {

namespace {

using nlohmann::json;

std::string AddParticleSystem(GameObject& go, const json& f) {
  ParticleSettings settings;
  // Settings are parsed before the component is added, so bad fields leave the object without a
  // particle system.
  if (std::string e = ParseParticleSettings(f, settings); !e.empty()) return e;
  go.AddComponent<ParticleSystem>().SetSettings(std::move(settings));
  return {};
}

std::string ReadColor(const json& f, const char* key, Color& out) {
  auto it = f.find(key);
  // An absent key counts as success and leaves `out` alone, so callers set their default
  // beforehand.
  if (it == f.end()) return {};
  auto c = it->is_string() ? Color::FromHex(it->get<std::string>()) : std::nullopt;
  if (!c) return std::string(key) + ": expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"";
  out = *c;
  return {};
}

std::string AddLineRenderer(GameObject& go, const json& f) {
  // Everything is read before the object is touched.
  Color startColor = Color::White(), endColor = Color::White();
  std::vector<Vec2> points;
  for (const json& p : f.value("points", json::array())) {
    if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number())
      return "points: expected [[x, y], ...]";
    points.push_back({p[0].get<float>(), p[1].get<float>()});
  }
  if (std::string e = ReadColor(f, "startColor", startColor); !e.empty()) return e;
  // The end colour follows the start colour unless given: "startColor" alone yields a line of one
  // colour.
  endColor = startColor;
  if (std::string e = ReadColor(f, "endColor", endColor); !e.empty()) return e;
  std::string blend = f.value("blend", "alpha");
  if (blend != "alpha" && blend != "additive") return "blend: expected \"alpha\" or \"additive\"";
  auto& line = go.AddComponent<LineRenderer>();
  line.SetPositions(std::move(points));
  line.startWidth = f.value("startWidth", line.startWidth);
  line.endWidth = f.value("endWidth", line.startWidth);
  line.startColor = startColor;
  line.endColor = endColor;
  line.useWorldSpace = f.value("useWorldSpace", true);
  line.tileLength = f.value("tileLength", 0.0f);
  line.uprightTiles = f.value("uprightTiles", false);
  line.blend = blend == "additive" ? BlendMode::Additive : BlendMode::Alpha;
  if (f.contains("sprite")) line.SetSprite(f["sprite"].get<std::string>());
  if (f.contains("sortingOrder")) line.SetSortingOrder(f["sortingOrder"].get<int>());
  return {};
}

std::string AddAnimator(GameObject& go, const json& f) {
  std::shared_ptr<const AnimatorController> controller;
  auto it = f.find("controller");
  if (it != f.end() && it->is_string()) {
    std::string error;
    // A named controller comes from the cache and shares its clips with other animators using that
    // name.
    controller =
        go.scene().engine().Get<AnimatorControllerCache>().Load(it->get<std::string>(), &error);
    if (!controller) return "controller: " + error;
  } else if (it != f.end()) {
    // A controller written inline is parsed for this animator alone, so events added to its clips
    // stay with it. The prefix below gives messages such as "controller.layers[0].states: expected
    // a list".
    auto own = std::make_shared<AnimatorController>();
    if (std::string e = ParseAnimatorController(*it, *own); !e.empty()) return "controller." + e;
    controller = own;
  }
  auto& animator = go.AddComponent<Animator>();
  // Must come before Play, which looks the state up in the controller. With no "controller" field
  // this is null and the animator has no layers.
  animator.SetController(controller);
  animator.SetSpeed(f.value("speed", 1.0f));
  animator.unscaledTime = f.value("unscaledTime", false);
  // Plays on layer 0 in place of its default state. An unknown name only logs a warning; the
  // component is still created.
  if (f.contains("play")) animator.Play(f["play"].get<std::string>());
  return {};
}

std::string AddSkeletonGraphic(GameObject& go, const json& f) {
  auto& g = go.AddComponent<SkeletonGraphic>();
  g.timeScale = f.value("timeScale", 1.0f);
  g.unscaledTime = f.value("unscaledTime", false);
  if (f.contains("skeleton") && !g.LoadSkeleton(f["skeleton"].get<std::string>())) {
    return "skeleton: cannot load '" + f["skeleton"].get<std::string>() + "'";
  }
  // `loop` is true unless given, unlike the `loop` of an animation clip, which is false by
  // default.
  if (f.contains("animation") &&
      !g.SetAnimation(f["animation"].get<std::string>(), f.value("loop", true))) {
    return "animation: no animation '" + f["animation"].get<std::string>() + "'";
  }
  return {};
}

// The JSON library reports wrongly typed fields by throwing; keep that inside the factory.
template <std::string (*Add)(GameObject&, const json&)>
std::string Guarded(GameObject& go, const json& f) {
  // Add is a template argument, so each instance is a plain function with the signature of the
  // factories. Only JSON exceptions become messages; others pass through.
  try {
    return Add(go, f);
  } catch (const json::exception& e) {
    return e.what();
  }
}

}  // namespace

void RegisterFxComponents(ComponentRegistry& registry) {
  registry.Register("ParticleSystem", Guarded<AddParticleSystem>);
  registry.Register("LineRenderer", Guarded<AddLineRenderer>);
  registry.Register("Animator", Guarded<AddAnimator>);
  registry.Register("SkeletonGraphic", Guarded<AddSkeletonGraphic>);
}

}  // namespace engine
