#pragma once

#include <string>
#include <vector>

#include "game/generator/brick_table.h"
#include "game/generator/level_grid.h"

namespace game::levelgen {

// What "fair" means for a level. A counting brick that starts on board row r must be broken
// within max(r, 1) shots, or it reaches the bottom and the level is lost; a volley of n balls
// is taken to deal about n * hitsPerBall hits.
struct FairnessRules {
  int startBalls = 50;
  int hitsPerBall = 4;
  int minStartRow = 3;  // lowest board row a counting brick may start on

  // Early levels stay short; the limit grows with the stage.
  static int MaxRows(int stage) { return 12 + stage / 5; }
};

struct FairnessIssue {
  int x = -1;  // cell of the brick at fault, or -1 for the level as a whole
  int row = -1;
  std::string message;
};

struct FairnessReport {
  std::vector<FairnessIssue> issues;
  // Highest share of the player's hits that the bricks due by some shot need (0..; fair < 1).
  double peakLoad = 0;
};

// Judges a level: counting bricks exist and can break, none starts too low, none is walled
// in by bricks that never break, multi-cell bricks fit, the level is not too tall for its
// stage, and the lives fit the balls the player has shot by shot (extra-ball items included).
FairnessReport JudgeLevel(const LevelGrid& grid, const BrickTable& table, int stage,
                          const FairnessRules& rules = {});

}  // namespace game::levelgen
