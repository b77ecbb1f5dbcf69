/*
 * Reads a small drawing language, single letters followed by numbers, a quoted text or a colour,
 * and paints it with cairo. Parse turns the text into a list of checked operations or fails as a
 * whole, and Draw replays that list scaled into a box. Draw indexes the arguments without checking
 * them, so the counts in ArgCount must match what it reads for each letter. Shapes gather in
 * cairo's current path until F, D or S paints and clears it.
 */
#include "engine/art/icon_path.h"

#include <cairo.h>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace engine {

namespace {

// Spaces, commas, tabs and newlines separate tokens, while quoted text stays whole: T 50,50 40
// "GO" gives T, 50, 50, 40 and "GO with its opening quote. A missing closing quote lets the text
// run to the end.
std::vector<std::string> Tokenize(std::string_view text) {
  std::vector<std::string> tokens;
  size_t i = 0;
  while (i < text.size()) {
    char c = text[i];
    if (c == ' ' || c == ',' || c == '\n' || c == '\t') {
      ++i;
    } else if (c == '"') {
      size_t end = text.find('"', i + 1);
      if (end == std::string_view::npos) end = text.size();
      tokens.emplace_back(text.substr(i, end - i));  // keeps the opening quote as a marker
      i = end + 1;
    } else {
      size_t end = text.find_first_of(" ,\n\t", i);
      if (end == std::string_view::npos) end = text.size();
      tokens.emplace_back(text.substr(i, end - i));
      i = end;
    }
  }
  return tokens;
}

// Counts only the numbers; the text after T and the colour after K are read separately in Parse.
// -1 means no such command, while 0 is a valid count.
int ArgCount(char code) {
  switch (code) {
    case 'M':
    case 'L':
      return 2;
    case 'C':
      return 6;
    case 'A':
    case 'R':
      return 5;
    case 'O':
    case 'T':
      return 3;
    case 'S':
      return 1;
    case 'Z':
    case 'F':
    case 'D':
    case 'K':
      return 0;
    default:
      return -1;
  }
}

// A path draws in a 100-unit box; its coordinates, radii and angles (degrees) stay well
// inside this bound. Past it cairo only overflows, or walks an arc of 1e30 degrees for ever.
constexpr float kMaxArgument = 1e4f;

// The whole token must be a number, so 12px is refused. from_chars ignores the locale, so the
// decimal sign is a point everywhere.
std::optional<float> ToFloat(const std::string& s) {
  float v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  if (!std::isfinite(v) || std::fabs(v) > kMaxArgument) return std::nullopt;
  return v;
}

void SetColor(cairo_t* cr, Color c) {
  cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
}

void AddRoundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
  // Keeps opposite corners from overlapping: a 40 x 20 box asked for radius 15 gets 10.
  r = std::min({r, w / 2, h / 2});
  constexpr double kPi = 3.14159265358979;
  // Without a new sub-path cairo would draw a line from the previous point to the first corner.
  // The arcs then run clockwise from the top right, and cairo joins them with the straight sides.
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
  cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
  cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
  cairo_close_path(cr);
}

// Chinese words come from the face the game's texts use for them; the Latin face has none.
const char* FaceFor(const std::string& text) {
  // In UTF-8 a byte of 0xE0 or more starts a character of three or four bytes, as Chinese ones
  // are. Accented Latin letters take two bytes and stay below it.
  const bool wide = std::any_of(text.begin(), text.end(),
                                [](char c) { return static_cast<unsigned char>(c) >= 0xE0; });
  return wide ? "WenQuanYi Micro Hei" : "sans-serif";
}

// Text keeps its proportions in a box that is not square: it is sized by the box height.
void AddText(cairo_t* cr, double cx, double cy, double size, const std::string& text) {
  // In a 200 x 100 box sx is 2 and sy is 1, so the scale by sy / sx = 0.5 below makes both axes
  // equal again.
  double sx = 1, sy = 1;
  cairo_user_to_device_distance(cr, &sx, &sy);
  cairo_save(cr);
  cairo_translate(cr, cx, cy);
  cairo_scale(cr, sy / sx, 1);
  cx = cy = 0;
  cairo_select_font_face(cr, FaceFor(text), CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, size);
  cairo_text_extents_t ext;
  cairo_text_extents(cr, text.c_str(), &ext);
  // In that same box the room is 96 * 2 / 1 = 192. A text 240 wide at size 40 is set again at 40 *
  // 192 / 240 = 32.
  double room = 96.0 * sx / sy;  // the box width in these units, with a small margin
  if (ext.width > room) {
    cairo_set_font_size(cr, size * room / ext.width);
    cairo_text_extents(cr, text.c_str(), &ext);
  }
  // The bearings are the offset from the pen position to the ink, so taking them off centres the
  // visible glyphs on the point.
  cairo_move_to(cr, cx - ext.width / 2 - ext.x_bearing, cy - ext.height / 2 - ext.y_bearing);
  cairo_text_path(cr, text.c_str());
  cairo_restore(cr);  // the path is kept in device space
}

}  // namespace

// On failure `error`, when given, names the index of the token where reading stopped. Empty text
// is valid and gives a path that draws nothing.
std::optional<IconPath> IconPath::Parse(std::string_view text, const Palette& palette,
                                        std::string* error) {
  IconPath path;
  std::vector<std::string> tokens = Tokenize(text);
  for (size_t i = 0; i < tokens.size();) {
    const std::string& tok = tokens[i];
    int n = tok.size() == 1 ? ArgCount(tok[0]) : -1;
    if (n < 0) {
      if (error) *error = "token " + std::to_string(i) + ": unknown command '" + tok + "'";
      return std::nullopt;
    }
    Op op{tok[0], {}, {}, Color::White()};
    ++i;
    for (int k = 0; k < n; ++k, ++i) {
      // Running out of tokens fails just like a token that is not a number, so a stored operation
      // has its full count.
      auto v = i < tokens.size() ? ToFloat(tokens[i]) : std::nullopt;
      if (!v) {
        if (error)
          *error = "token " + std::to_string(i) + ": '" + tok + "' needs " + std::to_string(n) +
                   " numbers within -1e4..1e4";
        return std::nullopt;
      }
      op.args.push_back(*v);
    }
    // These two take one more token after their numbers. The opening quote kept by Tokenize tells
    // text from a bare word, and is cut off here.
    if (op.code == 'T' || op.code == 'K') {
      bool ok = i < tokens.size();
      if (ok && op.code == 'T')
        ok = tokens[i].starts_with('"'), op.text = ok ? tokens[i].substr(1) : "";
      if (ok && op.code == 'K') {
        auto c = ParseColorText(tokens[i], palette);
        ok = c.has_value();
        if (ok) op.color = *c;
      }
      if (!ok) {
        if (error)
          *error = "token " + std::to_string(i) + ": '" + tok + "' needs a " +
                   (op.code == 'T' ? "quoted text" : "colour");
        return std::nullopt;
      }
      ++i;
    }
    path.ops_.push_back(std::move(op));
  }
  return path;
}

void IconPath::Draw(cairo_t* cr, const Rect& box, Color color) const {
  cairo_save(cr);
  cairo_translate(cr, box.x, box.y);
  // One unit is a hundredth of the box on each axis: in a box 200 wide at x = 10, coordinate 50
  // lands at 10 + 50 * 2 = 110.
  cairo_scale(cr, box.width / 100.0, box.height / 100.0);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // cairo_save does not cover the path, so anything the caller left in it would be painted with
  // the icon.
  cairo_new_path(cr);
  SetColor(cr, color);
  // True while the path holds shapes not yet painted; the end of the list fills them, so a plain
  // icon needs no F.
  bool pending = false;
  char last = 0;
  constexpr double kDeg = 3.14159265358979 / 180.0;
  for (const Op& op : ops_) {
    const auto& a = op.args;
    switch (op.code) {
      case 'M':
        cairo_move_to(cr, a[0], a[1]);
        pending = true;
        break;
      case 'L':
        cairo_line_to(cr, a[0], a[1]);
        pending = true;
        break;
      case 'C':
        cairo_curve_to(cr, a[0], a[1], a[2], a[3], a[4], a[5]);
        pending = true;
        break;
      case 'A':
        // An arc right after M, L or C continues that figure; otherwise it starts its own.
        if (last != 'M' && last != 'L' && last != 'C') cairo_new_sub_path(cr);
        cairo_arc(cr, a[0], a[1], a[2], a[3] * kDeg, a[4] * kDeg);
        pending = true;
        break;
      case 'O':
        cairo_new_sub_path(cr);
        cairo_arc(cr, a[0], a[1], a[2], 0, 2 * 3.14159265358979);
        pending = true;
        break;
      case 'R':
        AddRoundRect(cr, a[0], a[1], a[2], a[3], a[4]);
        pending = true;
        break;
      case 'T':
        AddText(cr, a[0], a[1], a[2], op.text);
        pending = true;
        break;
      case 'Z':
        // Closes the current figure without painting it. An arc after Z starts a figure of its
        // own.
        cairo_close_path(cr);
        break;
      case 'K':
        // cairo takes the colour when it paints, so K also applies to shapes added before it that
        // are still unpainted.
        SetColor(cr, op.color);
        break;
      case 'F':
        // Two circles with the same centre both run the same way round: F fills the whole disc,
        // while D, counting crossings, leaves the inner one as a hole.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        cairo_fill(cr);
        pending = false;
        break;
      case 'D':
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        cairo_fill(cr);
        pending = false;
        break;
      case 'S':
        cairo_set_line_width(cr, a[0]);
        cairo_stroke(cr);
        pending = false;
        break;
      default:
        break;
    }
    last = op.code;
  }
  if (pending) cairo_fill(cr);
  cairo_restore(cr);
}

}  // namespace engine
