#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/vec2.h"
#include "engine/render/renderable.h"

namespace engine {

struct Sprite;

// A strip through `points`, its width and colour running from the start values at the first
// point to the end values at the last. Points are world positions, or positions in the
// object's space when useWorldSpace is off. The texture is stretched along the whole line,
// or repeated every `tileLength` world units when that is above 0 (one quad per tile, cut where
// the line bends, so the texture need not wrap).
class LineRenderer : public Renderable {
 public:
  void SetPositions(std::vector<Vec2> points) { points_ = std::move(points); }
  void SetPosition(size_t index, Vec2 p);
  const std::vector<Vec2>& positions() const { return points_; }
  size_t positionCount() const { return points_.size(); }
  void SetPositionCount(size_t n) { points_.resize(n); }

  float startWidth = 0.1f;
  float endWidth = 0.1f;
  Color startColor = Color::White();
  Color endColor = Color::White();
  bool useWorldSpace = true;
  float tileLength = 0;
  // With tileLength: each tile an upright square of the line's width at the tile's middle,
  // not turned with the line. Right for round patterns (a dotted aim line), and drawn by the
  // renderer's quick path for upright quads.
  bool uprightTiles = false;
  BlendMode blend = BlendMode::Alpha;

  void SetSprite(std::string name);
  const std::string& sprite() const { return spriteName_; }
  void SetSortingOrder(int order) {
    sortingOrder_ = order;
    hasSortingOrder_ = true;
  }
  int sortingOrder() const { return sortingOrder_; }
  float alpha() const { return alpha_; }
  void SetAlpha(float a) { alpha_ = a; }

  // The strip in world units: two vertices a point (left then right of the direction of
  // travel), two triangles a segment. Fewer than two points (or all at one place) give none.
  void BuildMesh(std::vector<DrawVertex>& vertices, std::vector<std::uint16_t>& indices) const;

  void Draw(DrawList& list) override;

 private:
  float HalfWidthAt(float t) const;
  Color ColorAt(float t) const;
  void BuildUprightTiles(const std::vector<Vec2>& world, float total,
                         std::vector<DrawVertex>& vertices,
                         std::vector<std::uint16_t>& indices) const;
  void BuildTiles(const std::vector<Vec2>& world, float total, std::vector<DrawVertex>& vertices,
                  std::vector<std::uint16_t>& indices) const;

  std::vector<Vec2> points_;
  std::vector<DrawVertex> drawVertices_;  // kept between frames: drawing allocates nothing
  std::vector<std::uint16_t> drawIndices_;
  std::string spriteName_;
  const Sprite* sprite_ = nullptr;
  int sortingOrder_ = 0;
  bool hasSortingOrder_ = false;
  float alpha_ = 1;
};

}  // namespace engine
