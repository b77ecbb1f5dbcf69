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

// The bottom rows of a level file that the board shows at the start. The star marks are set by
// the bricks in them alone, so a level reaches at most kHiddenRows above them: every brick
// above the view scores without raising the marks, and a taller level hands three stars to
// anyone who wins it. Later stages grow harder through their lives and kinds, not their height.
inline constexpr int kViewRows = 11;
inline constexpr int kHiddenRows = 2;

// A stage's layout is its generator's draw of shape and bricks; the shaping draws another
// (layout 1, 2, ...) for a stage no life scale puts on the curve.
inline constexpr int kMostLayouts = 4;

// The lives of a level are at most this share of the hits the player can deal (JudgeLevel's
// load), whatever the life scale asks for.
inline constexpr double kMostShapedLoad = 0.9;
inline constexpr double kLeastLifeScale = 0.2;
inline constexpr double kMostLifeScale = 4.0;

// The level of `stage` (1 and up), the same for the same stage, seed and life scale. The
// lives of its counting bricks are the generator's own times `lifeScale` (kept within
// kLeastLifeScale..kMostLifeScale, and lowered where the load would pass kMostShapedLoad):
// the difficulty measure picks the scale that puts the stage on the curve
// (difficulty_curve.h). `layout` 0 is the stage's own draw; another number draws the shape and
// bricks anew from the same seed. Every level passes JudgeLevel with the default brick table.
LevelGrid GenerateLevel(int stage, std::uint64_t seed = kDefaultSeed, double lifeScale = 1,
                        int layout = 0);

// GenerateLevel written as a level file; a scale other than 1 and a layout other than 0 are
// named in its header.
std::string GenerateLevelText(int stage, std::uint64_t seed = kDefaultSeed, double lifeScale = 1,
                              int layout = 0);

// The life scale a level file's header names (GenerateLevelText), or `otherwise` without one.
double LifeScaleInText(std::string_view text, double otherwise);

// The layout a level file's header names (GenerateLevelText), or 0 without one.
int LayoutInText(std::string_view text);

// The scale of a stage no file shapes: 1, or the curve's tail past the shipped stages.
double DefaultLifeScale(int stage);

// Text provider for the resource loader: answers "resources://Maps/mapdataN" (or
// "Maps/mapdataN") for N past the shipped levels with the generated level of stage N (at the
// curve's tail scale, TailLifeScale(N)), and nullopt for every other name.
std::optional<std::string> GeneratedLevelText(std::string_view resourceName);

}  // namespace game::levelgen
