#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "game/generator/level_grid.h"

namespace game::levelgen {

// Levels shipped as files (assets/Maps/mapdata1.txt ... mapdata300.txt); later stages are
// made on demand by GeneratedLevelText.
inline constexpr int kShippedLevels = 300;
inline constexpr std::uint64_t kDefaultSeed = 20240611;

// The first stage at which a brick id may appear; 0 for ids the generator never places.
// Kinds come in one at a time: plain, triangles, +ball, blasts, beams, scatter, gates, fixed,
// wide, giant, ice, blockers, hidden numbers, tough bricks.
int FirstStageOf(int id);

// The level of `stage` (1 and up), the same for the same stage and seed. Every level passes
// JudgeLevel with the default brick table.
LevelGrid GenerateLevel(int stage, std::uint64_t seed = kDefaultSeed);

// GenerateLevel written as a level file.
std::string GenerateLevelText(int stage, std::uint64_t seed = kDefaultSeed);

// Text provider for the resource loader: answers "resources://Maps/mapdataN" (or
// "Maps/mapdataN") for N past the shipped levels with the generated level of stage N, and
// nullopt for every other name.
std::optional<std::string> GeneratedLevelText(std::string_view resourceName);

}  // namespace game::levelgen
