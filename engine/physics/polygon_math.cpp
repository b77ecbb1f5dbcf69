/*
 * Works on polygons given as a list of points, with an edge running from the last point back to
 * the first. Triangulate settles the winding through SignedArea before it cuts ears, and
 * DistanceTo asks Contains first, measuring edges just for points outside. The closing functions
 * reduce a world transform to its rotation and position for use with physics bodies.
 */
#include "engine/physics/polygon_math.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine::polygon {

// Half the sum of the edge cross products: (0,0), (1,0), (1,1), (0,1) gives 0 + 1 + 1 + 0, so an
// area of 1, and -1 in reverse order.
float SignedArea(const std::vector<Vec2>& pts) {
  float sum = 0;
  for (std::size_t i = 0, n = pts.size(); i < n; ++i) {
    sum += Vec2::Cross(pts[i], pts[(i + 1) % n]);
  }
  return sum * 0.5f;
}

bool IsConvex(const std::vector<Vec2>& pts) {
  std::size_t n = pts.size();
  if (n < 3) return false;
  int sign = 0;
  for (std::size_t i = 0; i < n; ++i) {
    float cross = Vec2::Cross(pts[(i + 1) % n] - pts[i], pts[(i + 2) % n] - pts[(i + 1) % n]);
    // Straight or repeated points have no turn direction, so they neither set nor break the sign.
    // If no corner turns at all, the result is false.
    if (std::fabs(cross) < 1e-9f) continue;
    int s = cross > 0 ? 1 : -1;
    if (sign != 0 && s != sign) return false;
    sign = s;
  }
  return sign != 0;
}

namespace {
// Needs a counter-clockwise triangle; points on its edges count as inside.
bool InTriangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  return Vec2::Cross(b - a, p - a) >= 0 && Vec2::Cross(c - b, p - b) >= 0 &&
         Vec2::Cross(a - c, p - c) >= 0;
}

bool IsEar(const std::vector<Vec2>& pts, std::size_t i) {
  std::size_t n = pts.size();
  Vec2 a = pts[(i + n - 1) % n], b = pts[i], c = pts[(i + 1) % n];
  // A reflex or straight corner cannot be an ear. This relies on the counter-clockwise order
  // Triangulate sets up.
  if (Vec2::Cross(b - a, c - b) <= 0) return false;
  for (std::size_t j = 0; j < n; ++j) {
    if (j == i || j == (i + 1) % n || j == (i + n - 1) % n) continue;
    if (InTriangle(pts[j], a, b, c)) return false;
  }
  return true;
}
}  // namespace

std::vector<std::array<Vec2, 3>> Triangulate(std::vector<Vec2> pts) {
  if (SignedArea(pts) < 0) std::reverse(pts.begin(), pts.end());
  std::vector<std::array<Vec2, 3>> out;
  while (pts.size() > 3) {
    std::size_t n = pts.size(), ear = n;
    for (std::size_t i = 0; i < n && ear == n; ++i) {
      if (IsEar(pts, i)) ear = i;
    }
    if (ear == n) break;  // not simple: keep what was found
    out.push_back({pts[(ear + n - 1) % n], pts[ear], pts[(ear + 1) % n]});
    // Each cut removes one point, so a simple polygon of 5 points gives two ears here and the
    // remaining triangle below.
    pts.erase(pts.begin() + static_cast<std::ptrdiff_t>(ear));
  }
  if (pts.size() == 3) out.push_back({pts[0], pts[1], pts[2]});
  return out;
}

bool Contains(const std::vector<Vec2>& pts, Vec2 p) {
  bool inside = false;
  for (std::size_t i = 0, n = pts.size(), j = n - 1; i < n; j = i++) {
    const Vec2 &a = pts[i], &b = pts[j];
    // The first test picks edges that straddle the height of p. It also rules out level edges, so
    // the division never meets a zero height, and a corner at exactly that height is not counted
    // twice for edges passing through it.
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) {
      inside = !inside;
    }
  }
  return inside;
}

float DistanceTo(const std::vector<Vec2>& pts, Vec2 p) {
  if (pts.size() < 3) return std::numeric_limits<float>::infinity();
  if (Contains(pts, p)) return 0;
  float best = std::numeric_limits<float>::infinity();
  for (std::size_t i = 0, n = pts.size(); i < n; ++i) {
    Vec2 a = pts[i], e = pts[(i + 1) % n] - a;
    float len2 = e.LengthSquared();
    // Clamping keeps the nearest point on the edge itself; an edge of zero length falls back to
    // its start point.
    float t = len2 > 0 ? std::clamp(Vec2::Dot(p - a, e) / len2, 0.0f, 1.0f) : 0.0f;
    best = std::min(best, Vec2::Distance(p, a + e * t));
  }
  return best;
}

float AngleOf(const Affine& world) {
  return std::atan2(world.b, world.a);
}

Affine BodyFrameInverse(const Affine& world) {
  float angle = AngleOf(world);
  float c = std::cos(angle), s = std::sin(angle);
  // Inverse of a rotation then translation: rotate back, then undo the rotated translation.
  Affine r{c, -s, s, c, 0, 0};
  // For an unrotated transform at (3, 4) this gives a translation of (-3, -4).
  r.tx = -(r.a * world.tx + r.c * world.ty);
  r.ty = -(r.b * world.tx + r.d * world.ty);
  return r;
}

}  // namespace engine::polygon
