#include "engine/physics/outline_builder.h"

#include <polyclipping/clipper.hpp>

#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/polygon_math.h"

namespace engine {

namespace {
constexpr double kScale = 1e5;  // Clipper works on integers: 1e-5 units precision
// Each input grows this much (scaled units) away from its centre before the union, so
// neighbours that float rounding left a unit or two apart still overlap and merge.
constexpr double kGrow = 10;
// Vertices closer than this to a neighbour, or this close to collinear, are dropped; the
// physics engine wants chain vertices further apart than its linear slop (0.005).
constexpr double kCleanDistance = 0.006 * kScale;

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

std::vector<Vec2> ToLoop(const ClipperLib::Path& path) {
  std::vector<Vec2> loop;
  loop.reserve(path.size());
  for (const auto& p : path) {
    loop.emplace_back(static_cast<float>(p.X / kScale), static_cast<float>(p.Y / kScale));
  }
  return loop;
}
}  // namespace

std::vector<std::vector<Vec2>> OutlineBuilder::Union(
    const std::vector<std::vector<Vec2>>& polygons) {
  ClipperLib::Paths input, merged;
  input.reserve(polygons.size());
  for (const auto& poly : polygons) {
    if (poly.size() >= 3 && std::fabs(polygon::SignedArea(poly)) > 1e-9f) {
      input.push_back(ToGrownPath(poly));
    }
  }
  try {
    ClipperLib::Clipper clipper;
    clipper.AddPaths(input, ClipperLib::ptSubject, true);
    clipper.Execute(ClipperLib::ctUnion, merged, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
  } catch (const std::exception& e) {
    // NOTE: only coordinates beyond ~1e13 units get here; the outline is then left empty.
    Log::Error("OutlineBuilder: union failed: ", e.what());
    return {};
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
