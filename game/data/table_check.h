#pragma once

#include <filesystem>
#include <vector>

#include "game/data/table_problem.h"

namespace game {

// Checks the packaged tables under `assetsDir`/Template for the asset checker: each file's
// layout (final CR LF, CR LF line ends, three header rows), every row of every table (all
// faults, not only the first), and the references the game relies on: item ids of chests and
// wheels, the default skins 201, a ball skin's effect and item rows, the items the code names,
// grade 7, brick ids 1-33, slot ids 1..N, wheel tiers, and every text key (GLanguage and the
// skin names) present in both languages with texts that decode. An empty list: all is well.
std::vector<TableProblem> CheckTables(const std::filesystem::path& assetsDir);

}  // namespace game
