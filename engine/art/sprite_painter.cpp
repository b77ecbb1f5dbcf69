/*
 * Renders layered sprite descriptions with cairo and turns the result, or a PNG, into
 * straight-alpha RGBA pixels. Paint draws the layers in order onto one ARGB32 surface. Within a
 * layer PaintLayer goes from back to front: shadow, fill, border, highlight, then the icon path.
 * Cairo clears the current path after a fill or stroke, so these steps each add the outline again
 * through AddShape. Both entry points end in FromSurface, which expects an ARGB32 surface.
 */
#include "engine/art/sprite_painter.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/art/icon_path.h"

namespace engine {

namespace {

constexpr double kPi = 3.14159265358979;

struct SurfaceDeleter {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct ContextDeleter {
  void operator()(cairo_t* c) const { cairo_destroy(c); }
};
struct PatternDeleter {
  void operator()(cairo_pattern_t* p) const { cairo_pattern_destroy(p); }
};
using SurfacePtr = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
using PatternPtr = std::unique_ptr<cairo_pattern_t, PatternDeleter>;

struct Pt {
  double x, y;
};

// A closed polygon whose corners are rounded by `r` (clamped to half of the shorter edge).
void AddRoundedPolygon(cairo_t* cr, const std::vector<Pt>& pts, double r) {
  size_t n = pts.size();
  cairo_new_sub_path(cr);
  for (size_t i = 0; i < n; ++i) {
    // Adding n before subtracting 1 keeps the unsigned index from wrapping: with 4 points, the one
    // before point 0 is 3.
    Pt prev = pts[(i + n - 1) % n], cur = pts[i], next = pts[(i + 1) % n];
    double l1 = std::hypot(cur.x - prev.x, cur.y - prev.y),
           l2 = std::hypot(next.x - cur.x, next.y - cur.y);
    // Half an edge is the most a corner may take, so the curves at both ends of an edge cannot
    // overlap: a radius of 10 on a 12-long edge becomes 6.
    double rr = std::min({r, l1 / 2, l2 / 2});
    // The curve leaves the incoming edge at a, rr before the corner, and joins the outgoing edge
    // at b, rr after it.
    Pt a{cur.x + (prev.x - cur.x) * rr / l1, cur.y + (prev.y - cur.y) * rr / l1};
    Pt b{cur.x + (next.x - cur.x) * rr / l2, cur.y + (next.y - cur.y) * rr / l2};
    if (i == 0)
      cairo_move_to(cr, a.x, a.y);
    else
      cairo_line_to(cr, a.x, a.y);
    // A cubic through the corner's control point stands in for the arc.
    cairo_curve_to(cr, a.x + (cur.x - a.x) * 0.55, a.y + (cur.y - a.y) * 0.55,
                   b.x + (cur.x - b.x) * 0.55, b.y + (cur.y - b.y) * 0.55, b.x, b.y);
  }
  // Draws the last straight edge, from the final corner's b back to the first corner's a.
  cairo_close_path(cr);
}

// Half of the box, with the right angle in the chosen corner; a value other than 2, 3 or 4 gives
// the bottom left.
std::vector<Pt> TrianglePoints(const Rect& b, int corner) {
  double l = b.x, t = b.y, r = b.x + b.width, bo = b.y + b.height;
  switch (corner) {
    case 2:
      return {{l, t}, {r, t}, {l, bo}};  // top left
    case 3:
      return {{l, t}, {r, t}, {r, bo}};  // top right
    case 4:
      return {{r, t}, {r, bo}, {l, bo}};  // bottom right
    default:
      return {{l, t}, {r, bo}, {l, bo}};  // bottom left
  }
}

std::vector<Pt> StarPoints(const Rect& b, int points, double inner) {
  std::vector<Pt> pts;
  double cx = b.x + b.width / 2, cy = b.y + b.height / 2, rx = b.width / 2, ry = b.height / 2;
  for (int i = 0; i < 2 * points; ++i) {
    // Starts at the top, since y grows downwards, and alternates outer and inner vertices. Five
    // points give ten vertices, 36 degrees apart.
    double a = -kPi / 2 + i * kPi / points, k = (i % 2) ? inner : 1.0;
    pts.push_back({cx + std::cos(a) * rx * k, cy + std::sin(a) * ry * k});
  }
  return pts;
}

// Adds a unit circle under a scaled matrix. The path stays when the matrix is restored, so a later
// stroke keeps an even width instead of being stretched with the ellipse.
void AddEllipse(cairo_t* cr, const Rect& b, double shrink = 1.0) {
  cairo_save(cr);
  cairo_translate(cr, b.x + b.width / 2, b.y + b.height / 2);
  cairo_scale(cr, b.width / 2 * shrink, b.height / 2 * shrink);
  // Without a new sub-path, cairo would join this arc by a line to whatever was added before, such
  // as the outer edge of a ring.
  cairo_new_sub_path(cr);
  cairo_arc(cr, 0, 0, 1, 0, 2 * kPi);
  cairo_restore(cr);
}

void AddShape(cairo_t* cr, const SpriteLayer& L) {
  const Rect& b = L.box;
  switch (L.shape) {
    case ShapeKind::RoundRect:
      AddRoundedPolygon(cr,
                        {{b.x, b.y},
                         {b.x + b.width, b.y},
                         {b.x + b.width, b.y + b.height},
                         {b.x, b.y + b.height}},
                        L.radius);
      break;
    case ShapeKind::Triangle:
      AddRoundedPolygon(cr, TrianglePoints(b, L.corner), L.radius);
      break;
    case ShapeKind::Diamond:
      AddRoundedPolygon(cr,
                        {{b.x + b.width / 2, b.y},
                         {b.x + b.width, b.y + b.height / 2},
                         {b.x + b.width / 2, b.y + b.height},
                         {b.x, b.y + b.height / 2}},
                        L.radius);
      break;
    case ShapeKind::Star:
      AddRoundedPolygon(cr, StarPoints(b, std::max(3, L.points), L.innerRatio), L.radius);
      break;
    // Both ellipses run in the same direction, so the hole appears only under the even-odd rule,
    // which callers must set before they fill or clip.
    case ShapeKind::Ring:
      AddEllipse(cr, b);
      AddEllipse(cr, b, L.innerRatio);
      break;
    case ShapeKind::Circle:
    case ShapeKind::Glow:
      AddEllipse(cr, b);
      break;
    case ShapeKind::Icon:
      break;
  }
}

// Callers here pass an opacity of 1; the layer's own opacity is applied to the whole layer in
// Paint.
void AddStops(cairo_pattern_t* p, const std::vector<GradientStop>& stops, float opacity) {
  for (const auto& s : stops)
    cairo_pattern_add_color_stop_rgba(p, s.offset, s.color.r, s.color.g, s.color.b,
                                      s.color.a * opacity);
}

// Returns null for a fill of kind None, which PaintLayer takes as nothing to fill. Glow is handled
// first, so it gets a pattern whatever its fill kind.
PatternPtr MakePattern(const SpriteLayer& L) {
  const Rect& b = L.box;
  double cx = b.x + b.width / 2, cy = b.y + b.height / 2;
  const Fill& f = L.fill;
  if (L.shape == ShapeKind::Glow) {
    PatternPtr p(cairo_pattern_create_radial(cx, cy, 0, cx, cy, std::max(b.width, b.height) / 2));
    if (f.kind == FillKind::Radial) {
      AddStops(p.get(), f.stops, 1);
    } else {
      Color c = f.stops.empty() ? Color::White() : f.stops[0].color;
      // Fades to nothing at the rim: a colour with alpha 0.8 has 0.44 at 35% of the radius and 0
      // at the end.
      AddStops(p.get(), {{0, c}, {0.35f, c.WithAlpha(c.a * 0.55f)}, {1, c.WithAlpha(0)}}, 1);
    }
    return p;
  }
  switch (f.kind) {
    case FillKind::Solid: {
      Color c = f.stops[0].color;
      return PatternPtr(cairo_pattern_create_rgba(c.r, c.g, c.b, c.a));
    }
    case FillKind::Linear: {
      // Angle 0 runs from top to bottom and 90 from left to right.
      double a = f.angle * kPi / 180.0, dx = std::sin(a), dy = std::cos(a);
      // Half the box's extent along the gradient direction, so that offsets 0 and 1 just reach the
      // box's outermost edges or corners. A 100 by 40 box gives 20 at angle 0, 50 at 90 and about
      // 49.5 at 45.
      double ext = std::abs(dx) * b.width / 2 + std::abs(dy) * b.height / 2;
      PatternPtr p(
          cairo_pattern_create_linear(cx - dx * ext, cy - dy * ext, cx + dx * ext, cy + dy * ext));
      AddStops(p.get(), f.stops, 1);
      return p;
    }
    case FillKind::Radial: {
      PatternPtr p(cairo_pattern_create_radial(cx, cy, 0, cx, cy, std::max(b.width, b.height) / 2));
      AddStops(p.get(), f.stops, 1);
      return p;
    }
    case FillKind::None:
      break;
  }
  return nullptr;
}

void PaintHighlight(cairo_t* cr, const SpriteLayer& L) {
  const Rect& b = L.box;
  cairo_save(cr);
  AddShape(cr, L);
  // Even-odd keeps the gloss out of a ring's hole.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  cairo_clip(cr);
  // White fades out at 55% of the height, just below the gloss ellipse. In a 100 by 100 box the
  // inset is 6, so the ellipse spans y 3.6 to 53.6 and the fade ends at 55.
  PatternPtr p(cairo_pattern_create_linear(0, b.y, 0, b.y + b.height * 0.55));
  cairo_pattern_add_color_stop_rgba(p.get(), 0, 1, 1, 1, L.highlight);
  cairo_pattern_add_color_stop_rgba(p.get(), 1, 1, 1, 1, 0);
  cairo_set_source(cr, p.get());
  double inset = std::max(2.0, b.width * 0.06);
  cairo_new_path(cr);
  AddEllipse(cr, {static_cast<float>(b.x + inset), static_cast<float>(b.y + inset * 0.6),
                  static_cast<float>(b.width - 2 * inset), static_cast<float>(b.height * 0.5)});
  cairo_fill(cr);
  cairo_restore(cr);
}

void PaintBorder(cairo_t* cr, const SpriteLayer& L) {
  cairo_save(cr);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  AddShape(cr, L);
  // The path must survive the clip because the stroke below uses it; a plain cairo_clip would
  // clear it.
  cairo_clip_preserve(cr);
  const Color& c = L.borderColor;
  cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
  cairo_set_line_width(cr, L.borderWidth * 2);  // half of it falls outside the clip
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void PaintLayer(cairo_t* cr, const SpriteLayer& L, const Palette& palette, std::string* pathError) {
  cairo_save(cr);
  double cx = L.box.x + L.box.width / 2, cy = L.box.y + L.box.height / 2;
  cairo_translate(cr, cx, cy);
  cairo_rotate(cr, L.rotation * kPi / 180.0);
  // Cairo applies the latest transform to points first: the box centre moves to the origin, turns
  // there and moves back.
  cairo_translate(cr, -cx, -cy);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  if (L.shadowOffset != 0 && L.shape != ShapeKind::Icon) {
    cairo_save(cr);
    // The offset is taken in the rotated space, so the shadow turns with its layer: at 90 degrees
    // a positive offset points left.
    cairo_translate(cr, 0, L.shadowOffset);
    AddShape(cr, L);
    cairo_set_source_rgba(cr, L.shadowColor.r, L.shadowColor.g, L.shadowColor.b, L.shadowColor.a);
    cairo_fill(cr);
    cairo_restore(cr);
  }
  if (PatternPtr p = MakePattern(L); p && L.shape != ShapeKind::Icon) {
    AddShape(cr, L);
    cairo_set_source(cr, p.get());
    cairo_fill(cr);
  }
  if (L.borderWidth > 0 && L.shape != ShapeKind::Icon) PaintBorder(cr, L);
  if (L.highlight > 0 && L.shape != ShapeKind::Icon) PaintHighlight(cr, L);
  // A path is drawn over any shape, not just Icon. If it fails to parse, what was painted above
  // stays and only the icon is absent.
  if (!L.path.empty()) {
    std::string error;
    if (auto icon = IconPath::Parse(L.path, palette, &error)) {
      icon->Draw(cr, L.box, L.pathColor);
    } else {
      *pathError = error;
    }
  }
  cairo_restore(cr);
}

PixelImage FromSurface(cairo_surface_t* s) {
  // Cairo may hold pending drawing, so it must be flushed before the pixels are read directly.
  cairo_surface_flush(s);
  PixelImage img;
  img.width = cairo_image_surface_get_width(s);
  img.height = cairo_image_surface_get_height(s);
  // A row may take more bytes than width * 4, so rows are stepped by the stride.
  int stride = cairo_image_surface_get_stride(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  img.rgba.resize(static_cast<size_t>(img.width) * img.height * 4);
  for (int y = 0; y < img.height; ++y) {
    const auto* row =
        reinterpret_cast<const std::uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
    for (int x = 0; x < img.width; ++x) {
      std::uint32_t px = row[x];
      // ARGB32 pixels are whole 32-bit words with alpha on top, so shifts work for either byte
      // order.
      unsigned a = px >> 24, r = (px >> 16) & 255, g = (px >> 8) & 255, b = px & 255;
      // Adding a / 2 rounds to nearest: red 64 stored under alpha 128 becomes (64 * 255 + 64) /
      // 128 = 128. Alpha 0 writes black, which avoids dividing by zero.
      std::uint8_t* out = &img.rgba[(static_cast<size_t>(y) * img.width + x) * 4];
      // Cairo keeps premultiplied alpha; textures take it straight.
      out[0] = static_cast<std::uint8_t>(a ? std::min(255u, (r * 255 + a / 2) / a) : 0);
      out[1] = static_cast<std::uint8_t>(a ? std::min(255u, (g * 255 + a / 2) / a) : 0);
      out[2] = static_cast<std::uint8_t>(a ? std::min(255u, (b * 255 + a / 2) / a) : 0);
      out[3] = static_cast<std::uint8_t>(a);
    }
  }
  return img;
}

}  // namespace

PixelImage SpritePainter::Paint(const SpriteDescription& sprite, const Palette& palette,
                                std::vector<std::string>& errors) {
  SurfacePtr surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, sprite.width, sprite.height));
  std::unique_ptr<cairo_t, ContextDeleter> cr(cairo_create(surface.get()));
  for (size_t i = 0; i < sprite.layers.size(); ++i) {
    const SpriteLayer& L = sprite.layers[i];
    std::string pathError;
    // A translucent layer is drawn into a group of its own and blended once as a whole. Fading
    // each part separately would let the shadow show through the fill.
    if (L.opacity < 1) cairo_push_group(cr.get());
    PaintLayer(cr.get(), L, palette, &pathError);
    // This test must match the one above, so that each pushed group is popped.
    if (L.opacity < 1) {
      cairo_pop_group_to_source(cr.get());
      cairo_paint_with_alpha(cr.get(), L.opacity);
    }
    if (!pathError.empty()) {
      errors.push_back(sprite.file + ": sprite '" + sprite.name + "' layer " + std::to_string(i) +
                       " path: " + pathError);
    }
  }
  return FromSurface(surface.get());
}

PixelImage SpritePainter::ReadPng(const std::filesystem::path& file) {
  SurfacePtr surface(cairo_image_surface_create_from_png(file.c_str()));
  // Cairo reports a failed read through the status of the surface it returns, not through a null
  // pointer.
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return {};
  if (cairo_image_surface_get_format(surface.get()) == CAIRO_FORMAT_ARGB32)
    return FromSurface(surface.get());
  // RGB24 and other formats: draw onto an ARGB32 surface first.
  int w = cairo_image_surface_get_width(surface.get()),
      h = cairo_image_surface_get_height(surface.get());
  // The top byte of an RGB24 pixel is undefined, and FromSurface would read it as alpha. Painting
  // the opaque source onto this transparent surface sets alpha to 255.
  SurfacePtr argb(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
  std::unique_ptr<cairo_t, ContextDeleter> cr(cairo_create(argb.get()));
  cairo_set_source_surface(cr.get(), surface.get(), 0, 0);
  cairo_paint(cr.get());
  return FromSurface(argb.get());
}

}  // namespace engine
