#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game::levelgen {

// Cells in one grid row of a level file.
inline constexpr int kRowCells = 11;

// One brick of layer 1, with the values the later layers gave it.
struct LevelTextBrick {
  int id = 0;
  int posX = 0;
  int posY = 0;  // row from the top while layer 1 is read; turned over by the life layer
  int life = 0;  // doubled for the kinds that say so (BrickKind::doubledLife)
  int colorType = 0;
  int line = 0;  // where layer 1 names the brick (1-based line and column)
  int column = 0;
};

// One grid row of a layer as written in the file, without the closing full stop.
struct LevelTextRow {
  int line = 0;
  std::string text;
};

// A layer section the reader took in (types 1 to 3 only; other sections are passed over).
struct LevelTextLayer {
  int type = 0;
  int line = 0;  // the "[layer]" line
  std::vector<LevelTextRow> rows;
};

struct LevelTextError {
  int line = 0;  // 0 when the fault has no line
  std::string message;
};

struct LevelTextResult {
  std::vector<LevelTextBrick> bricks;  // reading order: rows from the top, cells from the left
  std::vector<LevelTextLayer> layers;
  int rows = 0;  // rows of layer 1
  std::optional<LevelTextError> error;
};

// Reads the "[layer]" format of level files: layer 1 holds brick ids, layer 2 their lives,
// layer 3 their colour codes, each as comma-separated rows of `rowCells` cells, the last row
// closed by a full stop. Both CR and LF end a line; empty lines do not count. The reader
// repairs nothing: a "[layer]" line with nothing after it, a layer whose rows run out before
// the full stop, and a life or colour layer met before any brick are errors with the line.
class LevelTextReader {
 public:
  // `mapType` 1 turns the rows over while layer 3 is read instead of layer 2.
  explicit LevelTextReader(int rowCells = kRowCells, int mapType = 0)
      : rowCells_(rowCells), mapType_(mapType) {}

  LevelTextResult Read(std::string_view text) const;

  // Decimal integer with optional sign and surrounding white space; nullopt when it does not
  // parse or does not fit 32 bits.
  static std::optional<int> ParseInt(std::string_view field);

 private:
  int rowCells_;
  int mapType_;
};

}  // namespace game::levelgen
