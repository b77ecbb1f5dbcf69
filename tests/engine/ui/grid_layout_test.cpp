#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/grid_layout.h"
#include "ui_test.h"

namespace {

using engine::GridLayout;

class GridLayoutTest : public ui_test::UiTest {
 protected:
  // A 600 × 400 container with `count` children of 100 × 80.
  GridLayout& Grid(int count) {
    engine::GameObject& area = MakeBox(MakeCanvas(), "Area", 0, 0, 600, 400);
    for (int i = 0; i < count; ++i) cells.push_back(&MakeBox(area, "Cell", 0, 0, 100, 80));
    return area.AddComponent<GridLayout>();
  }
  engine::Vec2 At(int i) const { return cells[i]->transform().anchoredPosition(); }
  float Scale(int i) const { return cells[i]->transform().localScale().x; }
  std::vector<engine::GameObject*> cells;
};

// Rows from the top, three to a row, 20 apart; the container grows to hold them.
TEST_F(GridLayoutTest, RowsFillFromTheTopAndTheContainerGrows) {
  GridLayout& grid = Grid(7);
  grid.spacing = {20, 20};
  grid.padding = {0, 10};
  grid.fit = GridLayout::Fit::Grow;
  grid.Arrange();
  EXPECT_EQ(grid.rowCount(), 3u);
  const float tall = 10 + 3 * 80 + 2 * 20 + 10;
  EXPECT_FLOAT_EQ(grid.gameObject().transform().size().y, tall);
  struct Case {
    int cell;
    engine::Vec2 at;
  } cases[] = {
      {0, {-120, 0.5f * tall - 10 - 40}},
      {2, {120, 0.5f * tall - 10 - 40}},
      {3, {-120, 0.5f * tall - 10 - 140}},
      {6, {-120, 0.5f * tall - 10 - 240}},  // a short last row starts in the first column
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cell);
    EXPECT_FLOAT_EQ(At(c.cell).x, c.at.x);
    EXPECT_FLOAT_EQ(At(c.cell).y, c.at.y);
    EXPECT_FLOAT_EQ(Scale(c.cell), 1);
  }
}

// A pop-up's list: the rows centred, the short last row centred, everything shrunk to fit.
TEST_F(GridLayoutTest, MiddleRowsShrinkToTheContainer) {
  GridLayout& grid = Grid(7);
  grid.cellSize = {100, 160};
  grid.spacing = {20, 20};
  grid.align = GridLayout::Align::Middle;
  grid.fit = GridLayout::Fit::Shrink;
  grid.centerLastRow = true;
  grid.Arrange();
  const float scale = 400.0f / (3 * 160 + 2 * 20);  // the rows are taller than the container
  for (int i = 0; i < 7; ++i) EXPECT_FLOAT_EQ(Scale(i), scale) << i;
  EXPECT_FLOAT_EQ(At(0).x, -120 * scale);
  EXPECT_FLOAT_EQ(At(0).y, 180 * scale);
  EXPECT_NEAR(At(4).y, 0, 1e-4f);
  EXPECT_FLOAT_EQ(At(6).x, 0);  // alone in its row, in the middle
  EXPECT_FLOAT_EQ(At(6).y, -180 * scale);
  EXPECT_FLOAT_EQ(grid.gameObject().transform().size().y, 400);
}

// Hidden children leave no gap, and showing or hiding one rearranges at the frame's end.
TEST_F(GridLayoutTest, HiddenChildrenAreSkippedAndChangesRearrange) {
  GridLayout& grid = Grid(4);
  grid.Arrange();
  EXPECT_FLOAT_EQ(At(3).x, -100);
  cells[1]->SetActive(false);
  engine->TickFrames(1);
  EXPECT_FLOAT_EQ(At(2).x, 0);
  EXPECT_FLOAT_EQ(At(3).x, 100);
  EXPECT_EQ(grid.rowCount(), 1u);
}

}  // namespace
