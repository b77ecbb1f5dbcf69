#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/rect_transform.h"
#include "engine/core/vec2.h"

namespace engine {

// A uniform grid over a list of rectangles, to find the few that may hold a point without
// testing them all. Each rectangle is listed in every cell it touches, edges included, so a
// point on a rectangle's edge finds it like Rect::Contains does. The cells are as large as
// the largest rectangle, so each is listed in at most four cells.
class RectGrid {
 public:
  // Indexes `rects`; those with `use[i]` false are left out. An empty or degenerate list
  // leaves the grid empty.
  void Build(const std::vector<Rect>& rects, const std::vector<std::uint8_t>& use);
  void Clear();
  bool empty() const { return starts_.empty(); }

  // Appends to `out` the indexes of the rectangles listed in the cell of `p` (each once):
  // every rectangle that contains `p` is among them.
  void Candidates(Vec2 p, std::vector<std::uint32_t>& out) const;

 private:
  Vec2 origin_{}, far_{};  // corners of the rectangle enclosing every listed one
  float inverseCell_ = 0;
  int columns_ = 0, rows_ = 0;
  std::vector<std::uint32_t> starts_;  // per cell, where its entries begin in items_
  std::vector<std::uint32_t> items_;
};

}  // namespace engine
