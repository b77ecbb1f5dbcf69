#include "engine/physics/rectangle_union.h"

#include <algorithm>

namespace engine {

namespace {
// Edge directions, counter-clockwise from +x; a left turn adds one.
constexpr int kStepX[4] = {1, 0, -1, 0};
constexpr int kStepY[4] = {0, 1, 0, -1};

void SortUnique(std::vector<std::int64_t>& v) {
  std::sort(v.begin(), v.end());
  v.erase(std::unique(v.begin(), v.end()), v.end());
}

std::size_t IndexOf(const std::vector<std::int64_t>& sorted, std::int64_t value) {
  return static_cast<std::size_t>(std::lower_bound(sorted.begin(), sorted.end(), value) -
                                  sorted.begin());
}
}  // namespace

bool RectangleUnion::Solid(std::size_t col, std::size_t row) const {
  // Columns and rows just outside the grid wrap to huge values and read as empty.
  return col < cols_ && row < rows_ && solid_[row * cols_ + col] != 0;
}

void RectangleUnion::Build(const std::vector<Rect>& rects, std::vector<std::vector<Point>>& loops) {
  loops.clear();
  xs_.clear();
  ys_.clear();
  for (const Rect& r : rects) {
    if (r.x0 >= r.x1 || r.y0 >= r.y1) continue;
    xs_.push_back(r.x0);
    xs_.push_back(r.x1);
    ys_.push_back(r.y0);
    ys_.push_back(r.y1);
  }
  if (xs_.empty()) return;
  SortUnique(xs_);
  SortUnique(ys_);
  cols_ = xs_.size() - 1;
  rows_ = ys_.size() - 1;
  solid_.assign(cols_ * rows_, 0);
  for (const Rect& r : rects) {
    if (r.x0 >= r.x1 || r.y0 >= r.y1) continue;
    std::size_t i0 = IndexOf(xs_, r.x0), i1 = IndexOf(xs_, r.x1);
    std::size_t j1 = IndexOf(ys_, r.y1);
    for (std::size_t j = IndexOf(ys_, r.y0); j < j1; ++j) {
      std::fill(solid_.begin() + static_cast<std::ptrdiff_t>(j * cols_ + i0),
                solid_.begin() + static_cast<std::ptrdiff_t>(j * cols_ + i1), 1);
    }
  }
  // Every side of a solid cell that faces an empty one is a boundary edge, directed so the
  // solid lies on its left.
  const std::size_t w = cols_ + 1;
  out_.assign(w * (rows_ + 1), 0);
  for (std::size_t j = 0; j < rows_; ++j) {
    for (std::size_t i = 0; i < cols_; ++i) {
      if (!Solid(i, j)) continue;
      if (!Solid(i, j - 1)) out_[j * w + i] |= 1 << 0;
      if (!Solid(i + 1, j)) out_[j * w + i + 1] |= 1 << 1;
      if (!Solid(i, j + 1)) out_[(j + 1) * w + i + 1] |= 1 << 2;
      if (!Solid(i - 1, j)) out_[(j + 1) * w + i] |= 1 << 3;
    }
  }
  for (std::size_t v = 0; v < out_.size(); ++v) {
    while (out_[v] != 0) {
      loops.emplace_back();
      TraceFrom(v, loops.back());
    }
  }
}

void RectangleUnion::TraceFrom(std::size_t start, std::vector<Point>& loop) {
  const std::size_t w = cols_ + 1;
  int dir = 0;
  while (!(out_[start] & (1 << dir))) ++dir;
  const int firstDir = dir;
  std::size_t v = start;
  for (;;) {
    out_[v] &= static_cast<std::uint8_t>(~(1 << dir));
    std::size_t i = v % w, j = v / w;
    i = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(i) + kStepX[dir]);
    j = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(j) + kStepY[dir]);
    v = j * w + i;
    // Keep the solid on the left: turn left where possible, else go on, else turn right.
    // Where two cells touch at a corner this keeps each loop round its own cell.
    int next = -1;
    for (int turn : {1, 0, 3}) {
      int d = (dir + turn) & 3;
      if (v != start && (out_[v] & (1 << d))) {
        next = d;
        break;
      }
    }
    int leaving = v == start ? firstDir : next;
    if (leaving != dir) loop.push_back({xs_[i], ys_[j]});
    if (v == start || next < 0) break;
    dir = next;
  }
}

}  // namespace engine
