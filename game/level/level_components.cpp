/*
 * Turns the fields of a layout file into the level's components. RegisterLevelComponents gives the
 * registry one maker per type name; a maker receives the object and its JSON fields, adds what is
 * needed and returns an error text, where an empty text means success. The Read helpers keep the
 * same convention, so a maker can pass their message straight on.
 */
#include "game/level/level_components.h"

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/res/component_registry.h"
#include "game/level/ball.h"
#include "game/level/ball_group.h"
#include "game/level/bottom_group.h"
#include "game/level/bottom_land.h"
#include "game/level/btn_bottom.h"
#include "game/level/shoot_line.h"

namespace game {

namespace {

using json = nlohmann::json;

// Used when a layout gives no radius; it must stay above 0 to pass MakeBall's own check.
constexpr float kDefaultBallRadius = 13.44f;

// A missing key is no error and leaves out untouched, so the caller sets its default before the
// call. A key of the wrong type gives a message that starts with the key's name.
std::string ReadNumber(const json& f, const char* key, float& out) {
  if (!f.contains(key)) return {};
  if (!f[key].is_number()) return std::string(key) + ": expected a number";
  out = f[key].get<float>();
  return {};
}

std::string ReadText(const json& f, const char* key, std::string& out) {
  if (!f.contains(key)) return {};
  if (!f[key].is_string()) return std::string(key) + ": expected a text";
  out = f[key].get<std::string>();
  return {};
}

// Takes exactly two numbers: [120, 8] is read as width 120 and height 8, while [120] or [120, "8"]
// is refused and out keeps its value.
std::string ReadSize(const json& f, const char* key, engine::Vec2& out) {
  if (!f.contains(key)) return {};
  const json& v = f[key];
  if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) {
    return std::string(key) + ": expected [w, h]";
  }
  out = {v[0].get<float>(), v[1].get<float>()};
  return {};
}

// The radius is checked even when the object already has a circle collider, but only a collider
// added here takes it. An existing collider or body keeps its own settings.
std::string MakeBall(engine::GameObject& go, const json& f) {
  float radius = kDefaultBallRadius;
  if (auto e = ReadNumber(f, "radius", radius); !e.empty()) return e;
  if (radius <= 0) return "radius: expected a number above 0";
  if (!go.GetComponent<engine::CircleCollider2D>()) {
    go.AddComponent<engine::CircleCollider2D>().SetRadius(radius);
  }
  if (!go.GetComponent<engine::Rigidbody2D>()) {
    go.AddComponent<engine::Rigidbody2D>().SetBouncingBall(true);
  }
  go.AddComponent<Ball>();
  return {};
}

std::string MakeShootLine(engine::GameObject& go, const json& f) {
  auto& line = go.AddComponent<ShootLine>();
  if (auto e = ReadText(f, "dot", line.Dot); !e.empty()) return e;
  return ReadText(f, "goldDot", line.goltDot);
}

std::string MakeBottomLand(engine::GameObject& go, const json& f) {
  engine::Vec2 size;
  if (auto e = ReadSize(f, "size", size); !e.empty()) return e;
  // Any kind of collider on the object counts, and then the size field, though still checked, is
  // not used.
  if (!go.GetComponent<engine::Collider2D>()) {
    auto& box = go.AddComponent<engine::BoxCollider2D>();
    box.SetSize(size);
    box.SetTrigger(true);
  }
  go.AddComponent<BottomLand>();
  return {};
}

std::string MakeBtnBottom(engine::GameObject& go, const json& f) {
  auto& button = go.AddComponent<BtnBottom>();
  if (!f.contains("id")) return "id: expected 3, 4 or 5";
  if (!f["id"].is_number_integer()) return "id: expected a whole number";
  const int id = f["id"].get<int>();
  // The cast to Prop below is only reached with one of these three values. A fractional id such as
  // 3.5 has already been turned away by the whole-number check.
  if (id != static_cast<int>(Prop::REMOVE) && id != static_cast<int>(Prop::QUAKE) &&
      id != static_cast<int>(Prop::ADDBALL)) {
    return "id: expected 3 (remove row), 4 (earthquake) or 5 (extra balls), got " +
           std::to_string(id);
  }
  button.id = static_cast<Prop>(id);
  return {};
}

// Maker for types without fields: the JSON is ignored, so unknown fields raise no error.
template <class T>
std::string MakePlain(engine::GameObject& go, const json&) {
  go.AddComponent<T>();
  return {};
}

}  // namespace

void RegisterLevelComponents(engine::ComponentRegistry& registry) {
  registry.Register("Ball", MakeBall);
  registry.Register("BallGroup", MakePlain<BallGroup>);
  registry.Register("ShootLine", MakeShootLine);
  registry.Register("BottomLand", MakeBottomLand);
  registry.Register("BottomGroup", MakePlain<BottomGroup>);
  registry.Register("BtnBottom", MakeBtnBottom);
}

}  // namespace game
