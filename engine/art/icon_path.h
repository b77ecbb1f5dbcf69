#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/art/sprite_description.h"

typedef struct _cairo cairo_t;

namespace engine {

// The small vector language of icons. Coordinates run 0..100 across the layer's box, y down.
// Tokens are separated by spaces or commas; texts in double quotes.
//   M x y            move to              L x y           line to
//   C x1 y1 x2 y2 x y  cubic curve to     A cx cy r a0 a1 arc (degrees, clockwise from +x)
//   O cx cy r        circle               R x y w h r     rounded rectangle
//   Z                close the figure     T cx cy size "text"  bold text centred on cx, cy
//   K colour         set the paint colour (a colour text, see ParseColorText)
//   F                fill (non-zero)      D               fill even-odd (holes)
//   S w              stroke, w wide (round joins and caps)
// Painting consumes the current path. A path that paints nothing is filled at the end.
class IconPath {
 public:
  // Parses `text`; on a bad token returns nothing and sets `error` to its place.
  static std::optional<IconPath> Parse(std::string_view text, const Palette& palette,
                                       std::string* error);
  // Paints into `box` (pixels) of `cr`, starting with `color`.
  void Draw(cairo_t* cr, const Rect& box, Color color) const;

 private:
  struct Op {
    char code;
    std::vector<float> args;
    std::string text;
    Color color;
  };
  std::vector<Op> ops_;
};

}  // namespace engine
