#pragma once

#include <cstdint>
#include <vector>

namespace engine {

// The outline of a union of axis-aligned rectangles on integer coordinates, found on the grid
// their edges span rather than by general polygon clipping: a board of square bricks merges
// in a few microseconds. Loops run counter-clockwise around solid and clockwise around holes
// (y up) and hold only their corners. Where two solid cells touch at a corner alone, the
// loops meet at that point without crossing.
class RectangleUnion {
 public:
  struct Point {
    std::int64_t x = 0, y = 0;
    bool operator==(const Point&) const = default;
  };
  struct Rect {
    std::int64_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // x0 < x1, y0 < y1
  };

  // Replaces `loops` with the outline of `rects` (empty rectangles are skipped). The buffers
  // are reused between calls.
  void Build(const std::vector<Rect>& rects, std::vector<std::vector<Point>>& loops);

 private:
  bool Solid(std::size_t col, std::size_t row) const;
  void TraceFrom(std::size_t vertex, std::vector<Point>& loop);

  std::vector<std::int64_t> xs_, ys_;
  std::vector<std::uint8_t> solid_;  // cells, row after row
  std::vector<std::uint8_t> out_;    // per grid vertex: bits of the boundary edges leaving it
  std::size_t cols_ = 0, rows_ = 0;
};

}  // namespace engine
