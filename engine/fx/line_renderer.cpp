#include "engine/fx/line_renderer.h"

#include <algorithm>

#include "engine/art/sprite_library.h"
#include "engine/core/game_object.h"

namespace engine {

namespace {

Vec2 Perpendicular(Vec2 v) { return {-v.y, v.x}; }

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

void LineRenderer::BuildMesh(std::vector<DrawVertex>& vertices, std::vector<std::uint16_t>& indices) const {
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
  Rect uv = sprite_ ? sprite_->uv : Rect{0, 0, 1, 1};
  float along = 0;
  for (size_t i = 0; i < world.size(); ++i) {
    if (i > 0) along += Vec2::Distance(world[i - 1], world[i]);
    float t = along / total;
    float half = 0.5f * (startWidth + (endWidth - startWidth) * t);
    Color c = Color::Lerp(startColor, endColor, t);
    c.a *= alpha_;
    float u = tileLength > 0 ? along / tileLength : t;
    Vec2 n = JoinNormal(world, i) * half;
    vertices.push_back({world[i] + n, {uv.x + u * uv.width, uv.y}, c});
    vertices.push_back({world[i] - n, {uv.x + u * uv.width, uv.y + uv.height}, c});
    if (i > 0) {
      auto b = static_cast<std::uint16_t>(2 * i - 2);
      for (int k : {0, 1, 3, 0, 3, 2}) indices.push_back(static_cast<std::uint16_t>(b + k));
    }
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
