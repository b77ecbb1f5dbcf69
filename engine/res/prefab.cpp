/*
 * Turns layout JSON into a Prefab tree and lists the sprites that the tree names. Parse hands the
 * document to a Reader, whose ReadNode fills in a node's own fields and goes through ReadChildren
 * to reach the nodes below. Each step is given the path of its value, so an error can say where it
 * sits. A false result runs back up the walk to Parse, which puts the file name in front and
 * returns nothing.
 */
#include "engine/res/prefab.h"

#include <nlohmann/json.hpp>

#include "engine/core/json_limits.h"

namespace engine {

namespace {

using nlohmann::json;

// No position, size, angle or scale of a layout comes near this; past it a value can only
// overflow (a float of 1e39 is an infinity) or break the physics world that follows the rect.
constexpr float kMaxMagnitude = 1e6f;

// Builds "children[2].rect.pos" style paths.
std::string Join(const std::string& path, const std::string& key) {
  return path.empty() ? key : path + "." + key;
}
std::string Index(const std::string& path, const char* key, std::size_t i) {
  return Join(path, std::string(key) + "[" + std::to_string(i) + "]");
}

// An empty key is not a comment, so it ends up reported as an unknown field.
bool IsComment(const std::string& key) {
  return !key.empty() && key[0] == '_';
}

// Parsing state: the first error wins and stops the walk.
struct Reader {
  std::string error;

  // Gives false every time, so a reader can record the error and stop in one statement.
  bool Fail(const std::string& path, const std::string& what) {
    if (error.empty()) error = path.empty() ? what : path + ": " + what;
    return false;
  }

  bool ReadVec2(const json& j, const std::string& path, Vec2& out) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) {
      return Fail(path, "expected [x, y]");
    }
    auto x = json_limits::BoundedFloat(j[0], kMaxMagnitude);
    auto y = json_limits::BoundedFloat(j[1], kMaxMagnitude);
    // Both numbers are checked before `out` is written, so a bad pair leaves the default in place.
    if (!x || !y) return Fail(path, "a number out of -1e6..1e6");
    out = {*x, *y};
    return true;
  }

  bool ReadNumber(const json& j, const std::string& path, float& out) {
    if (!j.is_number()) return Fail(path, "expected a number");
    auto v = json_limits::BoundedFloat(j, kMaxMagnitude);
    if (!v) return Fail(path, "a number out of -1e6..1e6");
    out = *v;
    return true;
  }

  bool ReadRect(const json& j, const std::string& path, PrefabRect& rect) {
    if (!j.is_object()) return Fail(path, "expected an object");
    // The json type keeps object keys sorted, so with several mistakes the one reported is first
    // by key, not by place in the file.
    for (const auto& [key, value] : j.items()) {
      std::string at = Join(path, key);
      bool ok = true;
      if (key == "anchorMin")
        ok = ReadVec2(value, at, rect.anchorMin);
      else if (key == "anchorMax")
        ok = ReadVec2(value, at, rect.anchorMax);
      else if (key == "pivot")
        ok = ReadVec2(value, at, rect.pivot);
      else if (key == "pos")
        ok = ReadVec2(value, at, rect.pos);
      else if (key == "size")
        ok = ReadVec2(value, at, rect.size);
      else if (key == "rotation")
        ok = ReadNumber(value, at, rect.rotation);
      else if (key == "scale") {
        // One number scales both axes: 2 gives (2, 2).
        if (value.is_number()) {
          ok = ReadNumber(value, at, rect.scale.x);
          rect.scale.y = rect.scale.x;
        } else {
          ok = ReadVec2(value, at, rect.scale);
        }
      } else if (!IsComment(key)) {
        return Fail(at, "unknown rect field '" + key + "'");
      }
      if (!ok) return false;
    }
    return true;
  }

  bool ReadComponents(const json& j, const std::string& path, PrefabNode& node) {
    if (!j.is_array()) return Fail(path, "expected an array");
    for (std::size_t i = 0; i < j.size(); ++i) {
      // Built from node.path because `path` already ends in "components"; the node at
      // "children[2]" gives "children[2].components[0]".
      std::string at = Index(node.path, "components", i);
      const json& c = j[i];
      if (!c.is_object()) return Fail(at, "expected an object");
      auto type = c.find("type");
      if (type == c.end() || !type->is_string() || type->get<std::string>().empty()) {
        return Fail(at, "missing component \"type\"");
      }
      // The other fields of a component are not interpreted here, so the number limit is applied
      // to the whole object before a factory can read it.
      if (auto bad = json_limits::FirstNumberOutside(c, kMaxMagnitude))
        return Fail(at + "." + *bad, "a number out of -1e6..1e6");
      // The JSON object is copied because the parsed document ends with Parse, while copies of the
      // prefab go on sharing these fields.
      node.components.push_back({type->get<std::string>(), std::make_shared<const json>(c), at});
    }
    return true;
  }

  bool ReadNode(const json& j, const std::string& path, PrefabNode& node) {
    // Set before the walk, as ReadComponents and ReadChildren build their paths from it.
    node.path = path;
    if (!j.is_object()) return Fail(path, "expected a node object");
    for (const auto& [key, value] : j.items()) {
      std::string at = Join(path, key);
      if (key == "name") {
        if (!value.is_string()) return Fail(at, "expected a text");
        node.name = value.get<std::string>();
      } else if (key == "rect") {
        if (!ReadRect(value, at, node.rect)) return false;
      } else if (key == "active") {
        if (!value.is_boolean()) return Fail(at, "expected true or false");
        node.active = value.get<bool>();
      } else if (key == "components") {
        if (!ReadComponents(value, at, node)) return false;
      } else if (key == "children") {
        if (!ReadChildren(value, at, node)) return false;
      } else if (!IsComment(key)) {
        return Fail(at, "unknown node field '" + key + "'");
      }
    }
    return true;
  }

  bool ReadChildren(const json& j, const std::string& path, PrefabNode& node) {
    if (!j.is_array()) return Fail(path, "expected an array");
    // Sized once before the loop, so `child` stays a valid reference while its subtree is read.
    node.children.resize(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
      PrefabNode& child = node.children[i];
      if (!ReadNode(j[i], Index(node.path, "children", i), child)) return false;
      // Covers a missing name as well as an empty one. The root does not pass here; Parse names it
      // after the prefab.
      if (child.name.empty()) child.name = "GameObject";
    }
    return true;
  }
};

}  // namespace

std::optional<Prefab> Prefab::Parse(std::string_view text, std::string name, std::string file,
                                    std::string& error) {
  std::string parseError;
  std::optional<json> parsed = json_limits::Parse(text, parseError);
  if (!parsed) {
    error = file + ": " + parseError;
    return std::nullopt;
  }
  const json& doc = *parsed;
  Prefab prefab;
  prefab.name = std::move(name);
  // Copied rather than moved, since the error text below still needs `file`.
  prefab.file = file;
  Reader reader;
  if (!reader.ReadNode(doc, "", prefab.root)) {
    error = file + ": " + reader.error;
    return std::nullopt;
  }
  if (prefab.root.name.empty()) {
    // An unnamed root takes the last part of the prefab's name: "ball/eff_hx_ice_02" gives
    // "eff_hx_ice_02", and "panelhome" is used whole.
    auto slash = prefab.name.rfind('/');
    prefab.root.name = slash == std::string::npos ? prefab.name : prefab.name.substr(slash + 1);
  }
  return prefab;
}

namespace {

// Lists a node's own sprites before those of its children. A name used twice is listed twice, and
// a "sprite" that is missing, empty or not a text is passed over.
void NodeSprites(const PrefabNode& node, std::vector<std::string>& out) {
  for (const PrefabComponent& c : node.components) {
    if (!c.fields) continue;
    auto it = c.fields->find("sprite");
    if (it != c.fields->end() && it->is_string() && !it->get_ref<const std::string&>().empty())
      out.push_back(it->get<std::string>());
  }
  for (const PrefabNode& child : node.children) NodeSprites(child, out);
}

}  // namespace

void Prefab::SpriteNames(std::vector<std::string>& out) const {
  NodeSprites(root, out);
}

}  // namespace engine
