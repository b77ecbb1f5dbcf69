/*
 * Builds a uniform grid over a list of rectangles and answers a point query with the entries of
 * one cell. The entries of all cells sit in one array, and `starts_` tells where each cell's run
 * begins, with one extra element to close the last run. Build finds the bounds and the cell size,
 * then counts the entries, then fills them in. When the list is unusable or too spread out the
 * grid stays empty and a query appends nothing; empty() tells this from a query that found
 * nothing.
 */
#include "engine/core/rect_grid.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// A list far larger than the cells it needs is better tested one by one.
constexpr long kMaxCells = 1 << 14;
}  // namespace

void RectGrid::Clear() {
  starts_.clear();
  items_.clear();
  columns_ = rows_ = 0;
}

// `use` is read by the same index as `rects`, so it must be at least as long.
void RectGrid::Build(const std::vector<Rect>& rects, const std::vector<std::uint8_t>& use) {
  Clear();
  bool any = false;
  float cell = 0;
  for (std::size_t i = 0; i < rects.size(); ++i) {
    if (!use[i]) continue;
    const Rect& r = rects[i];
    if (!any) {
      origin_ = r.min();
      far_ = r.max();
      any = true;
    }
    origin_ = {std::min(origin_.x, r.x), std::min(origin_.y, r.y)};
    far_ = {std::max(far_.x, r.x + r.width), std::max(far_.y, r.y + r.height)};
    cell = std::max({cell, r.width, r.height});
  }
  // Written as a negation so that a NaN cell size is turned away along with zero.
  if (!any || !(cell > 0) || !std::isfinite(far_.x - origin_.x) ||
      !std::isfinite(far_.y - origin_.y)) {
    return;
  }
  inverseCell_ = 1 / cell;
  // The +1 gives the far edge a cell of its own: an extent of 100 with cells of 50 makes 3
  // columns.
  const auto columns = static_cast<long>(std::floor((far_.x - origin_.x) * inverseCell_)) + 1;
  const auto rows = static_cast<long>(std::floor((far_.y - origin_.y) * inverseCell_)) + 1;
  if (columns * rows > kMaxCells) return;
  columns_ = static_cast<int>(columns);
  rows_ = static_cast<int>(rows);
  // The cells a rectangle touches, its edges included: the same arithmetic as a query's.
  auto span = [&](const Rect& r, int& x0, int& x1, int& y0, int& y1) {
    x0 = static_cast<int>(std::floor((r.x - origin_.x) * inverseCell_));
    x1 = static_cast<int>(std::floor((r.x + r.width - origin_.x) * inverseCell_));
    y0 = static_cast<int>(std::floor((r.y - origin_.y) * inverseCell_));
    y1 = static_cast<int>(std::floor((r.y + r.height - origin_.y) * inverseCell_));
  };
  starts_.assign(static_cast<std::size_t>(columns_ * rows_) + 1, 0);
  for (int pass = 0; pass < 2; ++pass) {
    for (std::size_t i = 0; i < rects.size(); ++i) {
      if (!use[i]) continue;
      int x0, x1, y0, y1;
      span(rects[i], x0, x1, y0, y1);
      for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
          const auto c = static_cast<std::size_t>(y * columns_ + x);
          if (pass == 0) {
            // Counting one place ahead lets the running sum below produce starts: counts 2, 0, 3
            // become 0, 2, 2, 5.
            ++starts_[c + 1];
          } else {
            // The start doubles as the write position: starts of 0, 2, 2, 5 end the fill as 2, 2,
            // 5, 5.
            items_[starts_[c]++] = static_cast<std::uint32_t>(i);
          }
        }
      }
    }
    if (pass == 0) {
      for (std::size_t c = 1; c < starts_.size(); ++c) starts_[c] += starts_[c - 1];
      items_.resize(starts_.back());
    } else {
      // Filling moved every start to the next cell's; move them back.
      for (std::size_t c = starts_.size() - 1; c > 0; --c) starts_[c] = starts_[c - 1];
      starts_[0] = 0;
    }
  }
}

void RectGrid::Candidates(Vec2 p, std::vector<std::uint32_t>& out) const {
  if (starts_.empty()) return;
  // Outside (or not a number): no rectangle holds it.
  if (!(p.x >= origin_.x && p.x <= far_.x && p.y >= origin_.y && p.y <= far_.y)) return;
  // The bounds test has to come first, as converting a NaN or a huge value to int is undefined.
  const int x =
      std::min(static_cast<int>(std::floor((p.x - origin_.x) * inverseCell_)), columns_ - 1);
  const int y = std::min(static_cast<int>(std::floor((p.y - origin_.y) * inverseCell_)), rows_ - 1);
  const auto c = static_cast<std::size_t>(y * columns_ + x);
  out.insert(out.end(), items_.begin() + starts_[c], items_.begin() + starts_[c + 1]);
}

}  // namespace engine
