#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "engine/app/app.h"
#include "game/review/player_bot.h"

namespace game {

// One play of a stage by a player model, from a fresh game in a scratch save folder.
struct StagePlay {
  bool ok = false;  // false: the game or the stage could not be started
  bool won = false;
  int stars = 0;
  int turns = 0;
  // The turns the stage gives: the start row of its highest counting brick, the number of
  // moves that brick takes to reach the bottom row.
  int stageTurns = 0;
  // The lowest row a counting brick stood on when the player aimed (0 when one reached the
  // bottom and lost the stage).
  int closestRow = 0;
  std::set<int> brickIds;  // the kinds of brick the stage holds
};

// Plays `stage` once with `model` on a headless game seeded with `seed`, in a save folder of
// its own (removed afterwards). `base` gives the assets and the engine's set-up; its mode,
// scene and save folder are replaced. `levelText`, when given, is played instead of the
// stage's own level file.
StagePlay PlayStageAsPlayer(const engine::AppOptions& base, int stage, const PlayerModel& model,
                            std::uint64_t seed, const std::optional<std::string>& levelText = {});

}  // namespace game
