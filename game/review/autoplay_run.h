#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace engine {
struct AppOptions;
}  // namespace engine

namespace game {

// What the command line asks of an autoplay run.
struct AutoplayOptions {
  std::optional<std::pair<int, int>> levels;  // --levels A-B
  std::uint64_t seed = 1;                     // --seed S, written into the report
  std::string reportPath;                     // --report FILE.json
  int stopAtTurn = 0;                         // --stop-at-turn N; 0: never
  std::string dataDir;                        // --data-dir DIR; empty: a scratch folder
  bool headless = false;
  bool devLog = false;
  bool product = false;
};

// `--autoplay`: the level bot plays stages `--levels A-B` (default 1-20) the way a player
// does, in one game from its loading screen: Play on the home screen and the preview, the
// level, then the screens after it (a revive when it can be paid, the chest, Next after a
// win, Restart after a loss), all through injected touches. Headless with `--headless` (as
// fast as the machine goes) or in the game window at normal speed otherwise. The save starts
// at stage A. A stage not won is played again, up to three attempts (a revive keeps the
// attempt); a stage lost three times ends the run. A play that runs past 60 turns or ten
// minutes of game time, or screens that never lead back into a stage, count as "stuck" and
// end the run, and so does a frame that runs for a minute. Content the game cannot use ends
// it too, the stage reported "unreadable" (status 1). Each stage's line goes to stdout as the
// stage ends and, with `--report FILE`, FILE is rewritten whole (atomically) after each stage
// as JSON (per stage: level, result, attempts, turns, score, stars, frames, balls_fired,
// wall_seconds of its last attempt). SIGINT or SIGTERM stops the run after the frame under
// way, leaving the report of the stages that ended and no scratch folder (status 128 + signal).
//
// With `--stop-at-turn N` the process stops itself (SIGSTOP) right after the stage in play has
// been saved at the start of turn N (a stage resumed at turn N included), so that a test or a
// script can kill it there with SIGKILL, as a player's game ends, and start it again.
//
// `options` are the app options the command line gave (engine seed, assets, setup); without
// `--data-dir` the run keeps its saves in a temporary folder, so the player's own saves are
// never touched. Returns the process exit code: 0 when every stage was won, 3 when one was
// not, 1 when the game could not be started or the report not written (or a frame hung), 2
// for a bad level range.
int RunAutoplay(const AutoplayOptions& run, const engine::AppOptions& options);

}  // namespace game
