#pragma once

#include <cstddef>

#include "engine/core/component.h"
#include "engine/core/vec2.h"

namespace engine {

class GameObject;

// Arranges the active children of its object in a grid of `columns` columns, row after row,
// each child centred in a cell of `cellSize` (its own size when `cellSize` is zero: the first
// active child's size then sets the cell). Children are anchored and pivoted at their centre
// of the column they fall in; the grid never changes their size.
//
// Vertical placement: `Align::Top` fills rows from the container's top down past `padding.y`;
// `Align::Middle` centres the block of rows in the container. A last row that holds fewer
// cells is centred when `centerLastRow` is on, else it starts in the first column.
//
// Fitting: `Fit::Grow` sets the container's height to the rows (scroll-view content);
// `Fit::Shrink` scales the children down, never up, so the rows fit the container's rect
// (a pop-up with a fixed area).
//
// The grid arranges itself in LateUpdate whenever its active children changed since the last
// pass; Arrange() does it at once (call it before reading positions in the same frame).
class GridLayout : public Component {
 public:
  enum class Align { Top, Middle };
  enum class Fit { None, Grow, Shrink };

  Vec2 cellSize{};  // zero: the first active child's size
  Vec2 spacing{};
  Vec2 padding{};  // x: left and right margin; y: above the first row and below the last
  int columns = 3;
  Align align = Align::Top;
  Fit fit = Fit::None;
  bool centerLastRow = false;

  // Places every active child now.
  void Arrange();
  // The number of rows the active children fill.
  std::size_t rowCount() const;
  // Arranges again at the next LateUpdate even if no child changed (after changing fields).
  void SetDirty() { dirty_ = true; }

  void LateUpdate() override;

 private:
  std::size_t ActiveCount() const;
  Vec2 CellSize() const;

  bool dirty_ = true;
  std::size_t lastCount_ = 0;
  std::size_t lastChildren_ = 0;
};

}  // namespace engine
