#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "engine/app/app.h"

namespace game {

struct DifficultyOptions {
  std::pair<int, int> levels{1, 20};  // --levels A-B
  int tries = 20;                     // --tries N: plays of each stage per setting
  std::uint64_t seed = 1;             // --seed S
  int jobs = 0;                       // --jobs N: worker processes; 0: one per core
  std::string reportPath;             // --report FILE.csv; the plot goes beside it (FILE.png)
  std::string shapeDir;               // --shape DIR: put the stages on the curve, into DIR
};

// `--difficulty`: how hard the stages are for people. Each stage of the range is played
// `tries` times by each player setting (PlayerModel::Settings()), every play a fresh game in a
// scratch save folder of its own, seeded from the run's seed, the stage, the setting and the
// try, so that the run gives the same figures for the same seed however the stages fall to
// the workers. The stages are spread over `jobs` worker processes. A line per stage goes to
// stdout as it ends, then a summary per setting; with a report path the CSV is written there
// and the plot beside it. Returns the exit code: 0, 1 when a play could not start or a file
// not be written, 2 for bad options, 128 + the signal when stopped.
//
// With `shapeDir`, the stages are put on the curve instead (levelgen::TargetWinRate): each
// stage's level is generated at a life scale, the new player plays it `tries` times, and the
// scale moves by how far the win rate missed the target, for a few rounds; a stage that no
// scale brings near (or whose wins earn three stars almost never or almost always) is drawn
// anew with the generator's next layout. The level that came closest is written to
// shapeDir/mapdataN.txt (its header names the scale and the layout) and a line per stage says
// where it landed.
int RunDifficulty(const DifficultyOptions& run, const engine::AppOptions& options);

// The seed of one play.
std::uint64_t PlaySeed(std::uint64_t seed, int stage, int setting, int attempt);

}  // namespace game
