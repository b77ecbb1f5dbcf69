#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/vec2.h"

namespace engine {

// The rect of a prefab node; unset fields keep the RectTransform defaults for layouts:
// anchors and pivot (0.5, 0.5), pos (0, 0), size (0, 0), rotation 0, scale (1, 1).
// "size" is the size delta: the size itself for point anchors, the extra over the anchored
// span for stretched ones (so a node anchored [0,0]-[1,1] without a size fills its parent).
struct PrefabRect {
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 pos{};
  Vec2 size{};
  float rotation = 0;
  Vec2 scale{1, 1};
};

// One component of a node: its type name and its JSON object (with the "type" key).
struct PrefabComponent {
  std::string type;
  std::shared_ptr<const nlohmann::json> fields;
  std::string path;  // where it sits in the file, for messages: "children[2].components[0]"
};

// A node of a prefab tree.
struct PrefabNode {
  std::string name;
  PrefabRect rect;
  bool active = true;
  std::vector<PrefabComponent> components;
  std::vector<PrefabNode> children;
  std::string path;  // "" for the root, "children[1].children[0]" below it
};

// A parsed layout or effect file.
//
// File form (JSON): a node is an object with "name" (text), "rect" (object of "anchorMin",
// "anchorMax", "pivot", "pos", "size", "scale" as [x, y] and "rotation" as a number; "scale"
// may also be one number), "active" (bool, default true), "components" (array of objects with
// a text "type" and any other fields) and "children" (array of nodes). Keys starting with "_"
// are comments. Any other key is an error, so typos do not pass silently.
struct Prefab {
  std::string name;  // as loaded ("panelhome", "ball/eff_hx_ice_02")
  std::string file;  // the file it came from, for messages
  PrefabNode root;

  // Parses `text` (the contents of `file`). On failure returns nothing and sets `error` to
  // "FILE: PATH: what" (PATH omitted at the root), e.g.
  // "assets/layouts/x.json: children[2].rect.pos: expected [x, y]". Never throws.
  static std::optional<Prefab> Parse(std::string_view text, std::string name, std::string file,
                                     std::string& error);

  // The sprite names its components' "sprite" fields give, in tree order, appended to `out`.
  void SpriteNames(std::vector<std::string>& out) const;
};

}  // namespace engine
