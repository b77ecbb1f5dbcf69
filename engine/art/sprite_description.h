#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/color.h"
#include "engine/core/rect_transform.h"

namespace engine {

// Named colours shared by every art file ("$band1"). Colour texts read
//   "#RRGGBB[AA]" or "$name", followed by any of ":lift=F" (toward white), ":dark=F" (toward
//   black) and ":alpha=F", applied left to right.
using Palette = std::unordered_map<std::string, Color>;

// Parses a colour text; nothing when it is malformed or names an unknown palette entry.
std::optional<Color> ParseColorText(std::string_view text, const Palette& palette);

enum class FillKind { None, Solid, Linear, Radial };

struct GradientStop {
  float offset = 0;
  Color color;
};

// How a layer is filled: a flat colour or a gradient across its box.
struct Fill {
  FillKind kind = FillKind::None;
  std::vector<GradientStop> stops;  // one stop for Solid
  float angle = 0;                  // Linear: 0 runs top to bottom, 90 left to right
};

enum class ShapeKind { RoundRect, Circle, Triangle, Diamond, Star, Ring, Glow, Icon };

// One painted layer of a sprite; layers paint in order, each in its own box (pixels, y down).
struct SpriteLayer {
  ShapeKind shape = ShapeKind::RoundRect;
  Rect box;  // x, y from the top left, in pixels
  Fill fill;
  float radius = 0;  // corner rounding
  float borderWidth = 0;
  Color borderColor = Color::Black();
  float highlight = 0;     // alpha of the soft top highlight
  float shadowOffset = 0;  // a copy of the shape this far below, in shadowColor
  Color shadowColor = Color{0, 0, 0, 0.35f};
  int corner =
      1;  // Triangle: right angle at 1 bottom left, 2 top left, 3 top right, 4 bottom right
  int points = 5;            // Star
  float innerRatio = 0.45f;  // Star: inner radius / outer; Ring: hole radius / outer
  float rotation = 0;        // degrees, clockwise on screen
  float opacity = 1;
  std::string path;  // icon mini-language, see IconPath
  Color pathColor = Color::White();
};

// A sprite as the art files describe it.
struct SpriteDescription {
  std::string name;
  std::string file;  // where it was described, for diagnostics
  int width = 64;
  int height = 64;
  float border[4] = {0, 0, 0, 0};  // nine-slice, left, bottom, right, top
  std::vector<SpriteLayer> layers;
};

// Reads one art file's JSON ({"palette": {...}, "sprites": [...]}) into `out`, adding its
// palette entries to `palette` first. A sprite entry has "name" (or "names": [...], or a
// pattern with "{v}" and "each": {"v": [...]}), "size": [w, h], optional "slice": [l, b, r, t],
// and either "layers": [...] or the fields of a single layer inline. Returns one error line per
// bad entry ("FILE: sprites[3].layers[0].fill: ..."); good entries are kept.
std::vector<std::string> ParseArtFile(const nlohmann::json& root, const std::string& file,
                                      Palette& palette, std::vector<SpriteDescription>& out);

}  // namespace engine
