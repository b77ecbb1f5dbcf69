/*
 * Turns parsed JSON into sprite descriptions and colour texts into colours. ParseArtFile drives
 * the work: it reads the palette first, because the later steps look colours up in it, then
 * expands an entry into its variants, sends each variant through ParseSprite and ParseLayer, and
 * stores the result once per name. The helpers keep no state between calls; they are handed the
 * palette and a text telling the place in the file. They give up by throwing ArtError, which
 * ReadPalette and ParseArtFile turn into error lines.
 */
#include "engine/art/sprite_description.h"

#include <charconv>
#include <nlohmann/json.hpp>

#include "engine/art/icon_path.h"
#include "engine/core/json_limits.h"

namespace engine {

namespace {

using nlohmann::json;

// Art is measured in pixels of sprites at most 2048 wide, in ratios and in degrees: nothing
// honest comes near these bounds, and past them painting only overflows or stalls.
constexpr float kMaxNumber = 1e5f;
constexpr int kMaxStarPoints = 64;
// "each" multiplies entries; a few lists of a few values are all the art files need.
constexpr std::size_t kMaxExpanded = 4096;

// Thrown only inside this file and caught per sprite entry, so a bad entry names its place.
struct ArtError {
  // Place inside the file, such as sprites[3].layers[0].fill.linear[1]. It grows as each parser
  // adds its own key or index before calling the next; the file name is put in front only where
  // the error is caught.
  std::string where;
  std::string what;
};

// The whole text must be the number: "0.5" is read, while "0.5x", " 0.5" and an empty text give
// nothing. std::from_chars ignores the locale, so the decimal sign is a point on every system.
std::optional<float> ParseFloat(std::string_view text) {
  float v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return v;
}

// Keeps the alpha of `a`, so "lift" and "dark" change how light a half-transparent colour is
// without making it more opaque.
Color Mix(Color a, Color b, float t) {
  Color m = Color::Lerp(a, b, t);
  m.a = a.a;
  return m;
}

// Takes one operation without its colons: "lift=0.2" splits into the name "lift" and the amount
// 0.2. A missing '=', a bad number or an unknown name gives nothing, which makes ParseColorText
// refuse the whole text.
std::optional<Color> ApplyColorOp(Color c, std::string_view op) {
  auto eq = op.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  auto amount = ParseFloat(op.substr(eq + 1));
  if (!amount) return std::nullopt;
  std::string_view name = op.substr(0, eq);
  if (name == "lift") return Mix(c, Color::White(), *amount);
  if (name == "dark") return Mix(c, Color::Black(), *amount);
  if (name == "alpha") return c.WithAlpha(*amount);
  return std::nullopt;
}

Color ColorAt(const json& v, const Palette& palette, const std::string& where) {
  if (!v.is_string()) throw ArtError{where, "a colour must be a text"};
  auto c = ParseColorText(v.get<std::string>(), palette);
  if (!c) throw ArtError{where, "bad colour '" + v.get<std::string>() + "'"};
  return *c;
}

// The fallback stands in only for an absent key. A key that is there with a wrong type or a number
// out of bounds throws, so a typing mistake in a value does not quietly become the default.
float NumberAt(const json& obj, const char* key, float fallback, const std::string& where) {
  auto it = obj.find(key);
  if (it == obj.end()) return fallback;
  if (!it->is_number()) throw ArtError{where + "." + key, "expected a number"};
  auto v = json_limits::BoundedFloat(*it, kMaxNumber);
  if (!v) throw ArtError{where + "." + key, "a number out of -1e5..1e5"};
  return *v;
}

float BoundedAt(const json& v, const std::string& where) {
  auto f = json_limits::BoundedFloat(v, kMaxNumber);
  if (!f) throw ArtError{where, "expected a number within -1e5..1e5"};
  return *f;
}

int IntAt(const json& obj, const char* key, int fallback, int lo, int hi,
          const std::string& where) {
  auto it = obj.find(key);
  if (it == obj.end()) return fallback;
  auto v = json_limits::CheckedInt(*it, lo, hi);
  if (!v) {
    throw ArtError{where + "." + key,
                   "expected a whole number " + std::to_string(lo) + " to " + std::to_string(hi)};
  }
  return *v;
}

// A stop is either a bare colour or a pair [offset, colour]. The minimum of two also keeps the
// division by size - 1 below away from zero.
std::vector<GradientStop> ParseStops(const json& list, const Palette& palette,
                                     const std::string& where) {
  if (!list.is_array() || list.size() < 2)
    throw ArtError{where, "a gradient needs two colours or more"};
  std::vector<GradientStop> stops;
  for (size_t i = 0; i < list.size(); ++i) {
    std::string at = where + "[" + std::to_string(i) + "]";
    const json& s = list[i];
    if (s.is_array() && s.size() == 2 && s[0].is_number()) {
      stops.push_back({BoundedAt(s[0], at + "[0]"), ColorAt(s[1], palette, at)});
    } else {
      // Bare colours are spread evenly by their index: three of them get 0, 0.5 and 1. The index
      // counts the pairs too, so a bare colour in the middle of three gets 0.5 whatever offsets
      // its neighbours name.
      float offset = static_cast<float>(i) / static_cast<float>(list.size() - 1);
      stops.push_back({offset, ColorAt(s, palette, at)});
    }
  }
  return stops;
}

// The JSON type picks the kind: a text becomes a Solid fill with a single stop at offset 0, an
// object must hold a gradient. If both "linear" and "radial" are present, "linear" wins and the
// other is not read.
Fill ParseFill(const json& v, const Palette& palette, const std::string& where) {
  Fill fill;
  if (v.is_string()) {
    fill.kind = FillKind::Solid;
    fill.stops.push_back({0, ColorAt(v, palette, where)});
    return fill;
  }
  if (!v.is_object()) throw ArtError{where, "expected a colour or a gradient"};
  if (v.contains("linear")) {
    fill.kind = FillKind::Linear;
    fill.stops = ParseStops(v["linear"], palette, where + ".linear");
    fill.angle = NumberAt(v, "angle", 0, where);
  } else if (v.contains("radial")) {
    fill.kind = FillKind::Radial;
    fill.stops = ParseStops(v["radial"], palette, where + ".radial");
  } else {
    throw ArtError{where, "a gradient is {\"linear\": [...]} or {\"radial\": [...]}"};
  }
  return fill;
}

ShapeKind ParseShape(const json& v, const std::string& where) {
  static const std::pair<const char*, ShapeKind> kShapes[] = {
      {"roundrect", ShapeKind::RoundRect}, {"circle", ShapeKind::Circle},
      {"triangle", ShapeKind::Triangle},   {"diamond", ShapeKind::Diamond},
      {"star", ShapeKind::Star},           {"ring", ShapeKind::Ring},
      {"glow", ShapeKind::Glow},           {"icon", ShapeKind::Icon}};
  if (v.is_string()) {
    for (const auto& [name, kind] : kShapes) {
      if (v.get<std::string>() == name) return kind;
    }
  }
  // Reached by texts not in the table and by values that are no text at all; dump() can show
  // either kind in the message.
  throw ArtError{where, "unknown shape " + v.dump()};
}

// Without "box" the layer covers the whole sprite. The inset is taken from all four sides, also of
// an explicit box: a 64 x 64 sprite with inset 4 gives x 4, y 4, width 56, height 56.
Rect ParseBox(const json& obj, int width, int height, const std::string& where) {
  Rect box{0, 0, static_cast<float>(width), static_cast<float>(height)};
  if (auto it = obj.find("box"); it != obj.end()) {
    if (!it->is_array() || it->size() != 4) throw ArtError{where + ".box", "expected [x, y, w, h]"};
    const std::string at = where + ".box";
    box = {BoundedAt((*it)[0], at), BoundedAt((*it)[1], at), BoundedAt((*it)[2], at),
           BoundedAt((*it)[3], at)};
  }
  float inset = NumberAt(obj, "inset", 0, where);
  return {box.x + inset, box.y + inset, box.width - 2 * inset, box.height - 2 * inset};
}

void ParseDecorations(const json& obj, const Palette& palette, const std::string& where,
                      SpriteLayer& layer) {
  if (auto it = obj.find("border"); it != obj.end()) {
    layer.borderWidth = NumberAt(*it, "width", 2, where + ".border");
    layer.borderColor =
        ColorAt(it->value("color", json("#000000")), palette, where + ".border.color");
  }
  if (auto it = obj.find("shadow"); it != obj.end()) {
    layer.shadowOffset = NumberAt(*it, "offset", 4, where + ".shadow");
    if (it->contains("color"))
      layer.shadowColor = ColorAt((*it)["color"], palette, where + ".shadow.color");
  }
  if (auto it = obj.find("path"); it != obj.end()) {
    if (!it->is_string()) throw ArtError{where + ".path", "expected a text"};
    layer.path = it->get<std::string>();
    // Checked as it is read, so a bad path is told at start-up, not when the sprite shows.
    std::string error;
    // The parsed path is thrown away and the layer keeps the text, since SpriteLibrary may still
    // put other words into it before painting.
    if (!IconPath::Parse(layer.path, palette, &error)) throw ArtError{where + ".path", error};
  }
  if (auto it = obj.find("color"); it != obj.end())
    layer.pathColor = ColorAt(*it, palette, where + ".color");
}

SpriteLayer ParseLayer(const json& obj, const Palette& palette, int width, int height,
                       const std::string& where) {
  if (!obj.is_object()) throw ArtError{where, "a layer must be an object"};
  SpriteLayer layer;
  // The shape has to be known before "inner" is read, because a ring and the other shapes have
  // different defaults for it.
  layer.shape = ParseShape(obj.value("shape", json("roundrect")), where + ".shape");
  layer.box = ParseBox(obj, width, height, where);
  if (auto it = obj.find("fill"); it != obj.end())
    layer.fill = ParseFill(*it, palette, where + ".fill");
  layer.radius = NumberAt(obj, "radius", 0, where);
  layer.highlight = NumberAt(obj, "highlight", 0, where);
  layer.corner = IntAt(obj, "corner", 1, 1, 4, where);
  layer.points = IntAt(obj, "points", 5, 3, kMaxStarPoints, where);
  layer.innerRatio = NumberAt(obj, "inner", layer.shape == ShapeKind::Ring ? 0.7f : 0.45f, where);
  layer.rotation = NumberAt(obj, "rotation", 0, where);
  layer.opacity = NumberAt(obj, "opacity", 1, where);
  ParseDecorations(obj, palette, where, layer);
  // Must follow ParseDecorations, which fills in the path. An empty path text is refused here just
  // like a missing one.
  if (layer.shape == ShapeKind::Icon && layer.path.empty())
    throw ArtError{where, "an icon needs a path"};
  return layer;
}

// Fills in everything but the name and the file, which ParseArtFile sets afterwards.
SpriteDescription ParseSprite(const json& obj, const Palette& palette, const std::string& where) {
  SpriteDescription d;
  auto size = obj.find("size");
  if (size == obj.end() || !size->is_array() || size->size() != 2)
    throw ArtError{where + ".size", "expected [w, h]"};
  auto width = json_limits::CheckedInt((*size)[0], 1, 2048);
  auto height = json_limits::CheckedInt((*size)[1], 1, 2048);
  if (!width || !height) throw ArtError{where + ".size", "size out of 1..2048"};
  d.width = *width;
  d.height = *height;
  if (auto it = obj.find("slice"); it != obj.end()) {
    if (!it->is_array() || it->size() != 4)
      throw ArtError{where + ".slice", "expected [l, b, r, t]"};
    // The description's `border` comes from the key "slice". The key "border" is the outline of a
    // layer, read in ParseDecorations, and the two have nothing to do with each other.
    for (int i = 0; i < 4; ++i) d.border[i] = BoundedAt((*it)[i], where + ".slice");
  }
  if (auto it = obj.find("layers"); it != obj.end()) {
    if (!it->is_array()) throw ArtError{where + ".layers", "expected a list"};
    for (size_t i = 0; i < it->size(); ++i) {
      d.layers.push_back(ParseLayer((*it)[i], palette, d.width, d.height,
                                    where + ".layers[" + std::to_string(i) + "]"));
    }
  } else {
    // Without "layers" the entry itself is read as the only layer. ParseLayer looks up just the
    // keys it knows, so "size", "name" and the like do no harm there.
    d.layers.push_back(ParseLayer(obj, palette, d.width, d.height, where));
  }
  return d;
}

// The search goes on behind the inserted text. Starting again at `at` would never end for a value
// that contains its own variable, such as "{v}x" for "{v}". `from` must not be empty; the callers
// put braces in it.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

// Expands "each" into one entry per combination of values, with "{var}" replaced everywhere.
std::vector<json> Expand(const json& entry, const std::string& where) {
  // Starts with the entry itself and multiplies the list by one variable after another: two values
  // for "a" and three for "b" make 1, then 2, then 6 entries. Without "each" the single entry
  // comes back unchanged, and an empty value list leaves none.
  std::vector<json> out{entry};
  auto each = entry.find("each");
  if (each == entry.end()) return out;
  if (!each->is_object()) throw ArtError{where + ".each", "expected {\"var\": [values]}"};
  // Walks the "each" of the original entry, not of the copies, so replacing texts inside the
  // copies cannot change which variables and values are still to come.
  for (const auto& [var, values] : each->items()) {
    if (!values.is_array()) throw ArtError{where + ".each." + var, "expected a list"};
    std::vector<json> next;
    for (const json& e : out) {
      for (const json& v : values) {
        std::string text = e.dump();
        // A text that is the variable alone takes the value as it is, so numbers stay numbers.
        ReplaceAll(text, "\"{" + var + "}\"", v.dump());
        // Here the variable is part of a longer text, so a text value goes in without its quotes:
        // "coin_{v}" with "red" becomes "coin_red". It must run after the quoted form, or "{n}"
        // with 64 would end up as the text "64" instead of the number.
        ReplaceAll(text, "{" + var + "}", v.is_string() ? v.get<std::string>() : v.dump());
        next.push_back(json::parse(text));
        // Checked at each added entry rather than at the end, so a huge product stops early. 4096
        // entries pass, the next one throws and the whole sprite entry is lost.
        if (next.size() > kMaxExpanded)
          throw ArtError{where + ".each", "expands to more than 4096 sprites"};
      }
    }
    out = std::move(next);
  }
  return out;
}

// A "names" list goes before "name". An item that is no text makes get() throw json's own
// exception, which ParseArtFile also catches.
std::vector<std::string> NamesOf(const json& entry, const std::string& where) {
  if (auto it = entry.find("names"); it != entry.end() && it->is_array()) {
    std::vector<std::string> names;
    for (const json& n : *it) names.push_back(n.get<std::string>());
    return names;
  }
  if (auto it = entry.find("name"); it != entry.end() && it->is_string())
    return {it->get<std::string>()};
  throw ArtError{where, "a sprite needs \"name\" or \"names\""};
}

void ReadPalette(const json& root, const std::string& file, Palette& palette,
                 std::vector<std::string>& errors) {
  auto it = root.find("palette");
  if (it == root.end()) return;
  for (const auto& [key, value] : it->items()) {
    try {
      // json walks an object's keys in sorted order, not as written, so a "$name" here finds only
      // keys that sort earlier or came from an earlier file. The right side is evaluated first: a
      // bad colour adds no entry and leaves an older one of that name alone.
      palette[key] = ColorAt(value, palette, "palette." + key);
    } catch (const ArtError& e) {
      errors.push_back(file + ": " + e.where + ": " + e.what);
    }
  }
}

}  // namespace

std::optional<Color> ParseColorText(std::string_view text, const Palette& palette) {
  size_t colon = text.find(':');
  std::string_view base = text.substr(0, colon);
  std::optional<Color> c;
  if (!base.empty() && base[0] == '$') {
    auto it = palette.find(std::string(base.substr(1)));
    if (it != palette.end()) c = it->second;
  } else {
    c = Color::FromHex(base);
  }
  // Applies one operation per round until no colon is left or one fails. In
  // "$band1:dark=0.2:alpha=0.5" the colon is at 6 and the next at 15, so the first operation is
  // the 8 characters "dark=0.2"; the last one runs to the end of the text. A trailing colon leaves
  // an empty operation, which fails.
  while (c && colon != std::string_view::npos) {
    size_t next = text.find(':', colon + 1);
    c = ApplyColorOp(
        *c, text.substr(colon + 1, next == std::string_view::npos ? next : next - colon - 1));
    colon = next;
  }
  return c;
}

std::vector<std::string> ParseArtFile(const json& root, const std::string& file, Palette& palette,
                                      std::vector<SpriteDescription>& out) {
  std::vector<std::string> errors;
  if (!root.is_object()) return {file + ": expected an object with \"sprites\""};
  ReadPalette(root, file, palette, errors);
  auto sprites = root.find("sprites");
  // A file without "sprites" is fine: it may hold nothing but a palette.
  if (sprites == root.end()) return errors;
  if (!sprites->is_array()) return {file + ": sprites: expected a list"};
  for (size_t i = 0; i < sprites->size(); ++i) {
    std::string where = "sprites[" + std::to_string(i) + "]";
    try {
      // The try block covers all variants of an entry. If the third of five is bad, the first two
      // are already in `out` and stay, the other three are dropped, and there is one error line.
      for (const json& entry : Expand((*sprites)[i], where)) {
        SpriteDescription d = ParseSprite(entry, palette, where);
        d.file = file;
        for (const std::string& name : NamesOf(entry, where)) {
          d.name = name;
          out.push_back(d);
        }
      }
    } catch (const ArtError& e) {
      errors.push_back(file + ": " + e.where + ": " + e.what);
    } catch (const json::exception& e) {
      // For what the json library itself throws, such as a wrong type in get() or value(). It
      // knows no ArtError place, so the line names only the sprite entry.
      errors.push_back(file + ": " + where + ": " + e.what());
    }
  }
  return errors;
}

}  // namespace engine
