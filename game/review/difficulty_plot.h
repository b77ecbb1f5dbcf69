#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "game/review/difficulty_report.h"

namespace game {

// Draws the first-attempt win rate of every setting against the stage number into a PNG: one
// line per setting, the 20 % floor and the 50-60 % band the tail aims for, and a mark at each
// stage where a brick kind first appears (its id above the mark). False when the file could
// not be written.
bool WriteDifficultyPlot(const std::filesystem::path& path,
                         const std::vector<StageDifficulty>& stages,
                         const std::vector<PlayerModel>& settings, const std::string& title);

}  // namespace game
