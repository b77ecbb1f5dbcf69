#include "engine/physics/outline_builder.h"

#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/polygon_math.h"
#include "engine/physics/rectangle_union.h"

namespace engine {

namespace {
constexpr double kScale = 1e5;  // Clipper works on integers: 1e-5 units precision
// Each input grows this much (scaled units) away from its centre before the union, so
// neighbours that float rounding left a unit or two apart still overlap and merge.
constexpr double kGrow = 10;
// Vertices closer than this to a neighbour, or this close to collinear, are dropped; the
// physics engine wants chain vertices further apart than its linear slop (0.005).
constexpr double kCleanDistance = 0.006 * kScale;
// Beyond this the scaled coordinates leave the range the clipper accepts.
constexpr double kMaxCoordinate = 1e13;

ClipperLib::Path ToGrownPath(const std::vector<Vec2>& poly) {
  Vec2 centre;
  for (Vec2 v : poly) centre += v;
  centre = centre / static_cast<float>(poly.size());
  ClipperLib::Path path;
  path.reserve(poly.size());
  for (Vec2 v : poly) {
    Vec2 out = (v - centre).Normalized();
    path.emplace_back(static_cast<ClipperLib::cInt>(std::llround(v.x * kScale + out.x * kGrow)),
                      static_cast<ClipperLib::cInt>(std::llround(v.y * kScale + out.y * kGrow)));
  }
  if (!ClipperLib::Orientation(path)) ClipperLib::ReversePath(path);
  return path;
}

// An axis-aligned rectangle (the common brick) goes to the grid union, grown like the other
// shapes: each corner moves kGrow away from the centre.
bool ToGrownRect(const std::vector<Vec2>& poly, RectangleUnion::Rect& out) {
  if (poly.size() != 4) return false;
  float x0 = poly[0].x, x1 = poly[0].x, y0 = poly[0].y, y1 = poly[0].y;
  for (Vec2 v : poly) {
    x0 = std::min(x0, v.x);
    x1 = std::max(x1, v.x);
    y0 = std::min(y0, v.y);
    y1 = std::max(y1, v.y);
  }
  for (std::size_t i = 0; i < 4; ++i) {
    Vec2 a = poly[i], b = poly[(i + 1) % 4];
    if ((a.x != x0 && a.x != x1) || (a.y != y0 && a.y != y1)) return false;
    // Neighbouring corners share exactly one coordinate: no bow tie, no repeated corner.
    if ((a.x == b.x) == (a.y == b.y)) return false;
  }
  if (!(std::fabs(x0) < kMaxCoordinate && std::fabs(x1) < kMaxCoordinate &&
        std::fabs(y0) < kMaxCoordinate && std::fabs(y1) < kMaxCoordinate)) {
    return false;  // left to the clipper, which reports it
  }
  double w = static_cast<double>(x1) - x0, h = static_cast<double>(y1) - y0;
  double diagonal = std::hypot(w, h);
  double gx = kGrow * w / diagonal, gy = kGrow * h / diagonal;
  out.x0 = std::llround(x0 * kScale - gx);
  out.x1 = std::llround(x1 * kScale + gx);
  out.y0 = std::llround(y0 * kScale - gy);
  out.y1 = std::llround(y1 * kScale + gy);
  return true;
}

// Loops start at their lowest, then leftmost vertex, so an unchanged loop reads the same
// after every rebuild.
std::vector<Vec2> ToLoop(const ClipperLib::Path& path) {
  auto lowest = std::min_element(path.begin(), path.end(), [](const auto& a, const auto& b) {
    return a.Y != b.Y ? a.Y < b.Y : a.X < b.X;
  });
  std::size_t first = static_cast<std::size_t>(lowest - path.begin());
  std::vector<Vec2> loop;
  loop.reserve(path.size());
  for (std::size_t k = 0; k < path.size(); ++k) {
    const auto& p = path[(first + k) % path.size()];
    loop.emplace_back(static_cast<float>(p.X / kScale), static_cast<float>(p.Y / kScale));
  }
  return loop;
}
}  // namespace

std::vector<std::vector<Vec2>> OutlineBuilder::Union(
    const std::vector<std::vector<Vec2>>& polygons) {
  std::vector<RectangleUnion::Rect> rects;
  ClipperLib::Paths others, merged;
  rects.reserve(polygons.size());
  for (const auto& poly : polygons) {
    if (poly.size() < 3 || !(std::fabs(polygon::SignedArea(poly)) > 1e-9f)) continue;
    RectangleUnion::Rect r;
    if (ToGrownRect(poly, r)) {
      rects.push_back(r);
    } else {
      others.push_back(ToGrownPath(poly));
    }
  }
  // Rectangles merge on their grid; other shapes, if any, are clipped into that outline.
  std::vector<std::vector<RectangleUnion::Point>> traced;
  RectangleUnion().Build(rects, traced);
  merged.reserve(traced.size());
  for (const auto& loop : traced) {
    ClipperLib::Path& path = merged.emplace_back();
    path.reserve(loop.size());
    for (RectangleUnion::Point p : loop) path.emplace_back(p.x, p.y);
  }
  if (!others.empty()) {
    try {
      ClipperLib::Clipper clipper;
      clipper.AddPaths(merged, ClipperLib::ptSubject, true);
      clipper.AddPaths(others, ClipperLib::ptSubject, true);
      clipper.Execute(ClipperLib::ctUnion, merged, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    } catch (const std::exception& e) {
      // NOTE: only coordinates beyond ~1e13 units get here; the outline is then left empty.
      Log::Error("OutlineBuilder: union failed: ", e.what());
      return {};
    }
  }
  ClipperLib::CleanPolygons(merged, kCleanDistance);
  std::vector<std::vector<Vec2>> loops;
  loops.reserve(merged.size());
  for (const auto& path : merged) {
    if (path.size() >= 3) loops.push_back(ToLoop(path));
  }
  return loops;
}

}  // namespace engine
