#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "game/review/level_bot.h"
#include "game/review/screen_bot.h"

namespace engine {
class Engine;
}

namespace game {

// A run of stages as the bots play it from the home screen.
struct ScreenRunOptions {
  int first = 1;          // the save is put on this stage before the home screen's Play
  int last = 1;           // the run ends once this stage is won
  int attempts = 3;       // plays of a stage that is not won; a revive keeps the play
  LevelBotLimits limits;  // per play: past either, the stage is "stuck"
  // Frames of screens with no stage under way; a fresh day's free spins alone take two minutes.
  std::int64_t idleFrames = 60LL * 60 * 5;
};

// Follows a ScreenBot through the stages of a run and keeps one record per stage: "win", or
// "lose" once every attempt was lost, or "stuck" when a play runs past its limits or the
// screens never lead back into a stage. A stuck or finally lost stage ends the run, and so
// does the win of the last stage. The record's frames, turns and balls are those of the last
// play; attempts counts the plays of the stage up to it.
//
// Add it with the bots, in a window run too, and watch done().
class StageRecorder : public engine::Component {
 public:
  ScreenRunOptions options;
  engine::Handle<ScreenBot> bot;
  // Called with each record as it is made.
  std::function<void(const LevelBotRecord&)> onRecord;

  bool done() const { return done_; }
  const std::vector<LevelBotRecord>& records() const { return records_; }
  // The stage under way and its attempt (for a watchdog's message); 0 before the first.
  int stage() const { return current_.level; }
  int attempt() const { return current_.attempts; }

  // Takes over the bot's onStageStarted and onStageEnded (the ScreenBot on the same object
  // when `bot` is unset); gives them back empty when destroyed.
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void OnStarted(int stage);
  void OnEnded(const StageEnd& end);
  void Finish(const std::string& result);

  std::vector<LevelBotRecord> records_;
  LevelBotRecord current_;
  std::chrono::steady_clock::time_point started_;
  bool playing_ = false;
  bool lostLast_ = false;  // the last play of current_.level was lost
  bool done_ = false;
  std::int64_t playFrames_ = 0;
  FrameTimes frameTimes_;
  double botsBefore_ = 0;  // the bots' time in the frame before
  std::int64_t idleFrames_ = 0;
};

struct ScreenRunResult {
  std::vector<LevelBotRecord> records;
  ScreenBotCounts screens;  // what the screen bot did over the whole run
  std::string error;        // set when the run could not start (no home screen)
};

// Plays stages options.first..options.last on `engine`, whose start scene is built
// (BuildStartScene) and has not yet left its home screen: waits for the home screen, puts the
// save on the first stage, adds a LevelBot, a ScreenBot and a StageRecorder to the scene and
// ticks the engine until the recorder is done or a quit is asked for.
ScreenRunResult PlayStagesFromHome(engine::Engine& engine, const ScreenRunOptions& options);

}  // namespace game
