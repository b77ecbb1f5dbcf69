#pragma once

namespace engine {
struct AppOptions;
struct CommandLine;
}  // namespace engine

namespace game {

// `--autoplay`: the level bot plays the stages of `--levels A-B` (default 1-20), each anew on
// the level screen of a fresh engine, headless with `--headless` (as fast as the machine
// goes) or in the game window at normal speed otherwise. A stage that runs past 60 turns or
// ten minutes of game time counts as "stuck". One line per stage goes to stdout and, with
// `--report FILE`, the whole run to FILE as JSON (per stage: level, result, turns, score,
// stars, frames, balls_fired, wall_seconds).
//
// `options` are the app options the command line gave (engine seed, assets, setup); without
// `--data-dir` every stage keeps its saves in a temporary folder, so the player's own saves
// are never touched. Returns the process exit code: 0, 1 when a stage could not be set up or
// the report not written, 2 for a bad level range.
int RunAutoplay(const engine::CommandLine& commandLine, const engine::AppOptions& options);

}  // namespace game
