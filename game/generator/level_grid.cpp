/*
 * Converts a parsed level into a grid, undoing the row turn and life doubling the reader applied,
 * and writes a grid back out as layers that reader accepts.
 */
#include "game/generator/level_grid.h"

namespace game::levelgen {

namespace {

void AppendLayer(std::string& out, int type, int rows, const std::vector<int>& cells) {
  out += "[layer]\ntype=Tile Layer " + std::to_string(type) + "\ndata=\n";
  for (int r = 0; r < rows; ++r) {
    for (int x = 0; x < kRowCells; ++x) {
      out += std::to_string(cells[static_cast<std::size_t>(r * kRowCells + x)]);
      bool last = r == rows - 1 && x == kRowCells - 1;
      // A row's last cell gets a comma too, which the reader splits into an empty field and skips;
      // the full stop closes the layer.
      out += last ? ".\n" : ",";
    }
    if (r < rows - 1) out += "\n";
  }
  out += "\n";
}

}  // namespace

LevelGrid LevelGrid::FromText(const LevelTextResult& text) {
  LevelGrid grid(text.rows);
  bool turned = false;
  for (const LevelTextLayer& layer : text.layers) turned = turned || layer.type == 2;
  for (const LevelTextBrick& b : text.bricks) {
    // The life layer turned row 0 of 10 into 10, so 10 - 10 gives 0 again.
    int row = turned ? text.rows - b.posY : b.posY;
    if (!grid.Inside(b.posX, row)) continue;
    grid.Id(b.posX, row) = b.id;
    grid.Life(b.posX, row) = HasDoubledLife(b.id) ? b.life / 2 : b.life;
  }
  return grid;
}

std::string LevelGrid::ToText(const std::vector<std::string>& header) const {
  std::string out =
      "[header]\nwidth=" + std::to_string(kRowCells) + "\nheight=" + std::to_string(rows) + "\n";
  for (const std::string& line : header) out += line + "\n";
  out += "\n";
  AppendLayer(out, 1, rows, ids);
  AppendLayer(out, 2, rows, lives);
  return out;
}

}  // namespace game::levelgen
