/*
 * Builds the triangles for each image type. The plain, sliced and linear shapes all end in
 * AddQuad, while the radial one makes a fan of its own. Each method appends to the vertices and
 * indices already there, so the caller clears them first. Local y runs up and texture v runs down,
 * and the uv arithmetic throughout turns one into the other.
 */
#include "engine/ui/image_mesh.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;

// The uv of a point given as fractions (fx right, fy up) of the rect.
Vec2 UvAt(const Rect& uv, float fx, float fy) {
  // The bottom of the rect (fy = 0) maps to uv.y + uv.height, the region's largest v.
  return {uv.x + fx * uv.width, uv.y + (1 - fy) * uv.height};
}

float Mod360(float a) {
  float m = std::fmod(a, 360.0f);
  // fmod keeps the sign of its input, so -90 comes out as -90 and is lifted to 270.
  return m < 0 ? m + 360.0f : m;
}

// Where a ray from the centre of the unit square [-1, 1]² at `degrees` leaves it.
Vec2 SquareEdge(float degrees) {
  float r = degrees * kPi / 180.0f;
  Vec2 d{std::cos(r), std::sin(r)};
  // Scales the longer component to 1: at 45 degrees the ray leaves at the corner (1, 1), at 30
  // degrees at about (1, 0.58). Sine and cosine are never both zero, so the division holds.
  float t = 1.0f / std::max(std::fabs(d.x), std::fabs(d.y));
  return {std::clamp(d.x * t, -1.0f, 1.0f), std::clamp(d.y * t, -1.0f, 1.0f)};
}

}  // namespace

Rect FitAspect(const Rect& r, float aspect) {
  if (aspect <= 0 || r.height <= 0) return r;
  float w = r.width, h = r.height;
  // A rect wider than the aspect keeps its height: 200 by 100 at aspect 1 becomes 100 by 100,
  // moved in by 50. Otherwise the width is kept.
  if (w / h > aspect) {
    w = h * aspect;
  } else {
    h = w / aspect;
  }
  return {r.x + (r.width - w) * 0.5f, r.y + (r.height - h) * 0.5f, w, h};
}

void ImageMesh::AddQuad(const Rect& r, const Rect& uv, Color color) {
  // Indices count from the vertices already present, which lets nine slices share one mesh.
  auto base = static_cast<std::uint16_t>(vertices.size());
  // Corners go bottom left, top left, top right, bottom right; the two triangles share the
  // diagonal from the first to the third.
  vertices.push_back({{r.x, r.y}, {uv.x, uv.y + uv.height}, color});
  vertices.push_back({{r.x, r.y + r.height}, {uv.x, uv.y}, color});
  vertices.push_back({{r.x + r.width, r.y + r.height}, {uv.x + uv.width, uv.y}, color});
  vertices.push_back({{r.x + r.width, r.y}, {uv.x + uv.width, uv.y + uv.height}, color});
  for (std::uint16_t i : {0, 1, 2, 0, 2, 3})
    indices.push_back(static_cast<std::uint16_t>(base + i));
}

void ImageMesh::AddSliced(const Rect& r, const Rect& uv, const float border[4],
                          const float uvBorder[4], Color color) {
  float l = border[0], b = border[1], rt = border[2], t = border[3];
  // A rect smaller than its borders shrinks them alike, as the picture would overlap itself.
  if (l + rt > r.width && l + rt > 0) {
    // Borders of 30 and 30 in a width of 40 become 20 and 20. The uv borders stay as they are, so
    // the corners are squeezed and not cropped.
    float k = r.width / (l + rt);
    l *= k;
    rt *= k;
  }
  if (b + t > r.height && b + t > 0) {
    float k = r.height / (b + t);
    b *= k;
    t *= k;
  }
  float xs[4] = {r.x, r.x + l, r.x + r.width - rt, r.x + r.width};
  float ys[4] = {r.y, r.y + b, r.y + r.height - t, r.y + r.height};
  float us[4] = {0, uvBorder[0], 1 - uvBorder[2], 1};
  float vs[4] = {0, uvBorder[1], 1 - uvBorder[3], 1};
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      Rect cell{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
      // Skips slices without area, such as the middle column once the borders have been shrunk to
      // meet.
      if (cell.width <= 0 || cell.height <= 0) continue;
      Vec2 lo = UvAt(uv, us[i], vs[j]), hi = UvAt(uv, us[i + 1], vs[j + 1]);
      // `hi` is the upper corner and so has the smaller v, which AddQuad expects as the region's
      // start.
      AddQuad(cell, {lo.x, hi.y, hi.x - lo.x, lo.y - hi.y}, color);
    }
  }
}

void ImageMesh::AddLinearFill(const Rect& r, const Rect& uv, bool vertical, int origin,
                              float amount, Color color) {
  amount = std::clamp(amount, 0.0f, 1.0f);
  if (amount <= 0) return;
  // An amount of 0.25 shows 0 to 0.25 from origin 0 and 0.75 to 1 from any other origin. The uv is
  // cut at the same fractions, so the sprite is revealed, not squashed.
  float f0 = origin == 0 ? 0 : 1 - amount, f1 = origin == 0 ? amount : 1;
  Rect part = r;
  Vec2 lo, hi;
  if (vertical) {
    part = {r.x, r.y + r.height * f0, r.width, r.height * (f1 - f0)};
    lo = UvAt(uv, 0, f0);
    hi = UvAt(uv, 1, f1);
  } else {
    part = {r.x + r.width * f0, r.y, r.width * (f1 - f0), r.height};
    lo = UvAt(uv, f0, 0);
    hi = UvAt(uv, f1, 1);
  }
  AddQuad(part, {lo.x, hi.y, hi.x - lo.x, lo.y - hi.y}, color);
}

void ImageMesh::AddRadialFill(const Rect& r, const Rect& uv, int origin, float amount,
                              bool clockwise, Color color) {
  amount = std::clamp(amount, 0.0f, 1.0f);
  if (amount <= 0) return;
  // Degrees counterclockwise from the right, matching SquareEdge; a clockwise fill therefore
  // subtracts its sweep.
  static constexpr float kOriginAngle[4] = {-90, 0, 90, 180};  // bottom, right, top, left
  float start = kOriginAngle[std::clamp(origin, 0, 3)];
  float sweep = amount * 360.0f;
  float dir = clockwise ? -1.0f : 1.0f;
  // The outline of the filled part in the unit square: the start edge point, the corners
  // swept over in order, the end edge point.
  std::vector<Vec2> outline{SquareEdge(start)};
  std::vector<float> corners;
  for (float c : {45.0f, 135.0f, 225.0f, 315.0f}) {
    // Distance from the start to the corner in the fill's direction. Half a turn clockwise from
    // the bottom sweeps 180, so the corners at 225 and 135 degrees, with offsets 45 and 135, are
    // kept. Without them the fan would cut straight across the corners.
    float offset = Mod360((c - start) * dir);
    if (offset > 0 && offset < sweep) corners.push_back(offset);
  }
  std::sort(corners.begin(), corners.end());
  for (float offset : corners) outline.push_back(SquareEdge(start + dir * offset));
  outline.push_back(SquareEdge(start + dir * sweep));

  auto toLocal = [&](Vec2 q) {
    // Maps the square from -1..1 to fractions of the rect, so its corners land on the rect's
    // corners whatever the rect's shape.
    float fx = (q.x + 1) * 0.5f, fy = (q.y + 1) * 0.5f;
    return DrawVertex{{r.x + fx * r.width, r.y + fy * r.height}, UvAt(uv, fx, fy), color};
  };
  auto base = static_cast<std::uint16_t>(vertices.size());
  vertices.push_back(toLocal({0, 0}));
  for (const Vec2& q : outline) vertices.push_back(toLocal(q));
  // The centre sits at `base` and outline point k at base + 1 + k, so four outline points give
  // three triangles.
  for (std::size_t i = 1; i < outline.size(); ++i) {
    indices.push_back(base);
    indices.push_back(static_cast<std::uint16_t>(base + i));
    indices.push_back(static_cast<std::uint16_t>(base + i + 1));
  }
}

}  // namespace engine
