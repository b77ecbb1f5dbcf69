#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "game/generator/brick_table.h"
#include "game/generator/level_generator.h"

namespace game::levelgen {

// One fault in the shipped levels. `file` is relative to the assets folder
// ("Maps/mapdata7.txt"); `line` and `column` are 1-based, 0 when the fault has no place.
struct LevelProblem {
  std::string file;
  int line = 0;
  int column = 0;
  std::string message;

  // "Maps/mapdata7.txt:12:5: message"
  std::string Text() const;
};

// Checks one level file: it reads as the game reads it, uses only ids 1-33 that the brick
// table holds, has a life layer, every row of 11 cells and every layer closed by its full
// stop, and is winnable and fair for `stage` (see JudgeLevel).
std::vector<LevelProblem> CheckLevelText(std::string_view file, std::string_view text,
                                         const BrickTable& table, int stage);

// Checks every level under `assetsDir`/Maps against `assetsDir`/Template/BrickTemplate.txt:
// the levels run from mapdata1 with no gap and no name the game would never ask for, at
// least `minimumLevels` exist, and each passes CheckLevelText.
std::vector<LevelProblem> CheckLevels(const std::filesystem::path& assetsDir,
                                      int minimumLevels = kShippedLevels);

}  // namespace game::levelgen
