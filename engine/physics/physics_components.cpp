/*
 * Turns JSON fields into a PolygonCollider2D on a game object. An empty string means success;
 * anything else is a message starting with the field at fault. The fields are read and checked
 * before the component is added, so a rejected entry leaves the object as it was.
 */
#include "engine/physics/physics_components.h"

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/res/component_registry.h"

namespace engine {

namespace {

using json = nlohmann::json;

// A missing key leaves `out` untouched, so the caller's initial value is the default.
std::string ReadBool(const json& f, const char* key, bool& out) {
  if (!f.contains(key)) return {};
  if (!f[key].is_boolean()) return std::string(key) + ": expected true or false";
  out = f[key].get<bool>();
  return {};
}

std::string MakePolygon(GameObject& go, const json& f) {
  std::vector<Vec2> points;
  if (f.contains("points")) {
    const json& list = f["points"];
    if (!list.is_array() || list.size() < 3) return "points: expected three or more [x, y]";
    for (std::size_t i = 0; i < list.size(); ++i) {
      const json& p = list[i];
      if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number()) {
        return "points[" + std::to_string(i) + "]: expected [x, y]";
      }
      points.push_back({p[0].get<float>(), p[1].get<float>()});
    }
  }
  bool trigger = false, composite = false;
  if (auto e = ReadBool(f, "isTrigger", trigger); !e.empty()) return e;
  if (auto e = ReadBool(f, "usedByComposite", composite); !e.empty()) return e;
  auto& c = go.AddComponent<PolygonCollider2D>();
  // Empty only when the field was absent: a list shorter than three has already failed above.
  if (!points.empty()) c.SetPoints(std::move(points));
  c.SetTrigger(trigger);
  c.SetUsedByComposite(composite);
  return {};
}

}  // namespace

void RegisterPhysicsComponents(ComponentRegistry& registry) {
  registry.Register("PolygonCollider2D", MakePolygon);
}

}  // namespace engine
