#include "engine/fx/line_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/art/sprite_library.h"
#include "engine/core/game_object.h"

namespace engine {

namespace {

Vec2 Perpendicular(Vec2 v) {
  return {-v.y, v.x};
}

// The offset direction at point i: the average of the neighbouring segments' normals, lengthened
// so both edges keep their width at a bend (capped, so a hairpin cannot spike).
Vec2 JoinNormal(const std::vector<Vec2>& p, size_t i) {
  Vec2 in = i > 0 ? (p[i] - p[i - 1]).Normalized() : Vec2{};
  Vec2 out = i + 1 < p.size() ? (p[i + 1] - p[i]).Normalized() : Vec2{};
  if (in.LengthSquared() == 0) in = out;
  if (out.LengthSquared() == 0) out = in;
  Vec2 n = Perpendicular(in) + Perpendicular(out);
  if (n.LengthSquared() < 1e-8f) return Perpendicular(in);
  n = n.Normalized();
  float cosHalf = Vec2::Dot(n, Perpendicular(in));
  return n * (1.0f / std::max(cosHalf, 0.35f));
}

}  // namespace

void LineRenderer::SetPosition(size_t index, Vec2 p) {
  if (index >= points_.size()) points_.resize(index + 1);
  points_[index] = p;
}

void LineRenderer::SetSprite(std::string name) {
  spriteName_ = std::move(name);
  sprite_ = nullptr;
}

void LineRenderer::BuildMesh(std::vector<DrawVertex>& vertices,
                             std::vector<std::uint16_t>& indices) const {
  vertices.clear();
  indices.clear();
  std::vector<Vec2> world;
  for (const Vec2& p : points_) {
    Vec2 w = useWorldSpace ? p : transform().TransformPoint(p);
    if (world.empty() || Vec2::Distance(world.back(), w) > 1e-6f) world.push_back(w);
  }
  if (world.size() < 2 || world.size() > 30000) return;
  float total = 0;
  for (size_t i = 1; i < world.size(); ++i) total += Vec2::Distance(world[i - 1], world[i]);
  if (tileLength > 0) {
    if (uprightTiles)
      BuildUprightTiles(world, total, vertices, indices);
    else
      BuildTiles(world, total, vertices, indices);
    return;
  }
  Rect uv = sprite_ ? sprite_->uv : Rect{0, 0, 1, 1};
  float along = 0;
  for (size_t i = 0; i < world.size(); ++i) {
    if (i > 0) along += Vec2::Distance(world[i - 1], world[i]);
    float t = along / total;
    float half = HalfWidthAt(t);
    Color c = ColorAt(t);
    Vec2 n = JoinNormal(world, i) * half;
    vertices.push_back({world[i] + n, {uv.x + t * uv.width, uv.y}, c});
    vertices.push_back({world[i] - n, {uv.x + t * uv.width, uv.y + uv.height}, c});
    if (i > 0) {
      auto b = static_cast<std::uint16_t>(2 * i - 2);
      for (int k : {0, 1, 3, 0, 3, 2}) indices.push_back(static_cast<std::uint16_t>(b + k));
    }
  }
}

float LineRenderer::HalfWidthAt(float t) const {
  return 0.5f * (startWidth + (endWidth - startWidth) * t);
}

Color LineRenderer::ColorAt(float t) const {
  Color c = Color::Lerp(startColor, endColor, t);
  c.a *= alpha_;
  return c;
}

void LineRenderer::BuildUprightTiles(const std::vector<Vec2>& world, float total,
                                     std::vector<DrawVertex>& vertices,
                                     std::vector<std::uint16_t>& indices) const {
  constexpr std::size_t kMostQuads = 16000;
  Rect uv = sprite_ ? sprite_->uv : Rect{0, 0, 1, 1};
  float along = 0;
  std::size_t segment = 1;
  float segmentStart = 0;
  // Tile k sits at the middle of [k, k + 1) * tileLength along the whole line.
  for (long k = 0; (k + 0.5f) * tileLength <= total && vertices.size() / 4 < kMostQuads; ++k) {
    along = (k + 0.5f) * tileLength;
    while (segment + 1 < world.size() &&
           segmentStart + Vec2::Distance(world[segment - 1], world[segment]) < along) {
      segmentStart += Vec2::Distance(world[segment - 1], world[segment]);
      ++segment;
    }
    Vec2 a = world[segment - 1], b = world[segment];
    float length = Vec2::Distance(a, b);
    Vec2 centre = a + (b - a) * (std::min(along - segmentStart, length) / length);
    float t = along / total, h = HalfWidthAt(t);
    Color c = ColorAt(t);
    auto base = static_cast<std::uint16_t>(vertices.size());
    // Laid out as DrawList::AddQuad lays out an upright quad: lower left, upper left, upper
    // right, lower right; texture v runs down.
    vertices.push_back({centre + Vec2{-h, -h}, {uv.x, uv.y + uv.height}, c});
    vertices.push_back({centre + Vec2{-h, h}, {uv.x, uv.y}, c});
    vertices.push_back({centre + Vec2{h, h}, {uv.x + uv.width, uv.y}, c});
    vertices.push_back({centre + Vec2{h, -h}, {uv.x + uv.width, uv.y + uv.height}, c});
    for (int q : {0, 1, 2, 0, 2, 3}) indices.push_back(static_cast<std::uint16_t>(base + q));
  }
}

// Textures do not wrap in the renderer, so a repeated texture is one quad per tile: each tile
// (cut where the line bends or ends) carries the part of the texture it covers.
void LineRenderer::BuildTiles(const std::vector<Vec2>& world, float total,
                              std::vector<DrawVertex>& vertices,
                              std::vector<std::uint16_t>& indices) const {
  constexpr std::size_t kMostQuads = 16000;  // 4 vertices each within 16-bit indices
  Rect uv = sprite_ ? sprite_->uv : Rect{0, 0, 1, 1};
  float along = 0;
  for (size_t i = 1; i < world.size(); ++i) {
    Vec2 a = world[i - 1], b = world[i];
    float length = Vec2::Distance(a, b);
    Vec2 dir = (b - a) * (1.0f / length);
    Vec2 side = Perpendicular(dir);
    // Tile k covers [k, k + 1) * tileLength of the whole line; this segment takes the parts of
    // the tiles it spans. Whole tile numbers keep float error from making slivers.
    auto first = static_cast<long>(std::floor(along / tileLength));
    auto last = static_cast<long>(std::floor((along + length) / tileLength));
    for (long k = first; k <= last && vertices.size() / 4 < kMostQuads; ++k) {
      float from = std::max(along, k * tileLength),
            to = std::min(along + length, (k + 1) * tileLength);
      if (to - from < 1e-5f) continue;
      float u0 = from / tileLength - static_cast<float>(k),
            u1 = to / tileLength - static_cast<float>(k);
      float t0 = from / total, t1 = to / total;
      Vec2 p0 = a + dir * (from - along), p1 = a + dir * (to - along);
      auto base = static_cast<std::uint16_t>(vertices.size());
      vertices.push_back({p0 + side * HalfWidthAt(t0), {uv.x + u0 * uv.width, uv.y}, ColorAt(t0)});
      vertices.push_back(
          {p0 - side * HalfWidthAt(t0), {uv.x + u0 * uv.width, uv.y + uv.height}, ColorAt(t0)});
      vertices.push_back({p1 + side * HalfWidthAt(t1), {uv.x + u1 * uv.width, uv.y}, ColorAt(t1)});
      vertices.push_back(
          {p1 - side * HalfWidthAt(t1), {uv.x + u1 * uv.width, uv.y + uv.height}, ColorAt(t1)});
      for (int q : {0, 1, 3, 0, 3, 2}) indices.push_back(static_cast<std::uint16_t>(base + q));
    }
    along += length;
  }
}

void LineRenderer::Draw(DrawList& list) {
  if (!sprite_ && !spriteName_.empty()) sprite_ = SpriteLibrary::Of().Get(spriteName_);
  BuildMesh(drawVertices_, drawIndices_);
  if (drawIndices_.empty()) return;
  if (hasSortingOrder_) list.SetSortingOrder(sortingOrder_);
  list.AddTriangles(sprite_ ? sprite_->texture : TextureRef{}, drawVertices_, drawIndices_, blend);
}

}  // namespace engine
