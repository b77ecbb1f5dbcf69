/*
 * Plays a run of stages from the home screen and records how they end. PlayStagesFromHome puts the
 * bots and a StageRecorder on one object and ticks the engine. The screen bot's callbacks mark the
 * start and end of each play, while the recorder's Update watches for plays and screens that go on
 * too long. Final outcomes go through Finish, which stores the record and ends the run unless the
 * stage was won.
 */
#include "game/review/screen_run.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/panel_manager.h"
#include "game/data/save_manager.h"
#include "game/data/status_manager.h"
#include "game/level/game_controller.h"
#include "game/level/panel_game.h"
#include "game/review/bot_time.h"
#include "game/review/screen_bot.h"
#include "game/screens/panel_home.h"

namespace game {

namespace {

constexpr int kHomeTicks = 600;        // ticks the loading screen may take
constexpr double kLoadingTick = 0.25;  // seconds of the virtual clock per tick while loading

// Null while the level screen is missing or closed, so callers need a fallback for turns and
// score.
GameController* Controller() {
  auto* panel = engine::PanelManager::Of().Get<PanelGame>();
  return panel && panel->isOpen() ? panel->controller : nullptr;
}

}  // namespace

// A bot set beforehand goes before one on the same object. With neither, no play is ever seen to
// start and the idle limit ends the run.
void StageRecorder::Start() {
  ScreenBot* b = bot.Get();
  if (!b) b = gameObject().GetComponent<ScreenBot>();
  if (!b) return;
  bot = b;
  b->onStageStarted = [this](int stage) { OnStarted(stage); };
  b->onStageEnded = [this](const StageEnd& end) { OnEnded(end); };
}

// The callbacks hold a raw `this`, so a bot that outlives the recorder must not keep them.
void StageRecorder::OnDestroy() {
  if (ScreenBot* b = bot.Get()) {
    b->onStageStarted = nullptr;
    b->onStageEnded = nullptr;
  }
}

void StageRecorder::Update() {
  if (done_) return;
  if (!playing_) {
    if (++idleFrames_ <= options.idleFrames) return;
    // Screens that never lead back into a stage: the stage the save is on is stuck.
    LevelBotRecord stuck;
    stuck.level = SaveManager::GetLevel();
    // The play that never came counts as one more attempt: after a loss on attempt 2, the record
    // says 3.
    stuck.attempts = lostLast_ && stuck.level == current_.level ? current_.attempts + 1 : 1;
    current_ = stuck;
    started_ = std::chrono::steady_clock::now();
    Finish("stuck");
    return;
  }
  ++playFrames_;
  // The bots ran before this in this frame; the engine measured the frame before it.
  const double bots = BotTime::Take();
  // The engine's times are for the previous frame, so they are paired with the bots' time kept
  // from that frame. The first frame of a play is left out, as its measurement belongs to the
  // screens before it.
  if (playFrames_ > 1) {
    frameTimes_.Add(BotTime::GameShare(engine().lastFrameSeconds(), engine().lastFrameWallSeconds(),
                                       botsBefore_));
  }
  botsBefore_ = bots;
  const GameController* controller = Controller();
  const int turns = controller ? controller->ShootTimes : 0;
  // Reaching the frame limit ends the play, but the turn limit may be reached: with 80, the 81st
  // turn is too many.
  if (playFrames_ >= options.limits.frames || turns > options.limits.turns) {
    current_.frames = playFrames_;
    current_.turns = turns;
    if (controller) current_.score = controller->Score;
    Finish("stuck");
  }
}

void StageRecorder::OnStarted(int stage) {
  if (done_) return;
  int attempt = 1;
  if (lostLast_ && stage == current_.level) attempt = current_.attempts + 1;
  current_ = LevelBotRecord{};
  current_.level = stage;
  current_.attempts = attempt;
  current_.result = "stuck";
  started_ = std::chrono::steady_clock::now();
  playing_ = true;
  lostLast_ = false;
  playFrames_ = 0;
  idleFrames_ = 0;
  frameTimes_.Clear();
}

void StageRecorder::OnEnded(const StageEnd& end) {
  if (done_ || !playing_) return;
  playing_ = false;
  idleFrames_ = 0;
  const GameController* controller = Controller();
  current_.turns = controller ? controller->ShootTimes : end.turns;
  current_.score = controller ? controller->Score : 0;
  current_.stars = end.stars;
  current_.frames = end.frames;
  current_.ballsFired = end.ballsFired;
  current_.wallSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
  if (end.won) {
    Finish("win");
    if (end.stage >= options.last) done_ = true;
    return;
  }
  lostLast_ = true;
  // An earlier loss leaves no record, only lostLast_ for the next start to count on: with 3
  // attempts, the first two losses are silent and the third is recorded.
  if (current_.attempts >= options.attempts) Finish("lose");
}

// Keeps the record of the current stage; every result but a win ends the run.
void StageRecorder::Finish(const std::string& result) {
  current_.result = result;
  current_.frameTimes = frameTimes_.Summary();
  if (result != "win") {
    // A stuck play never passed through OnEnded, so its time is taken here.
    current_.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
    done_ = true;
  }
  playing_ = false;
  records_.push_back(current_);
  if (onRecord) onRecord(current_);
}

ScreenRunResult PlayStagesFromHome(engine::Engine& engine, const ScreenRunOptions& options) {
  ScreenRunResult run;
  auto& panels = engine.Get<engine::PanelManager>();
  // At most 600 ticks of 0.25 s, or 150 virtual seconds.
  for (int i = 0; i < kHomeTicks && !panels.IsOpen<PanelHome>(); ++i) engine.Tick(kLoadingTick);
  if (!panels.IsOpen<PanelHome>()) {
    run.error = "the home screen never opened";
    return run;
  }
  StatusManager& status = SaveManager::Status();
  status.gameData.level = options.first;
  status.SaveData();
  engine::GameObject& host = engine.scene().CreateObject("StageBots");
  LevelBot& levelBot = host.AddComponent<LevelBot>();
  ScreenBot& screenBot = host.AddComponent<ScreenBot>();
  screenBot.levelBot = &levelBot;
  StageRecorder& recorder = host.AddComponent<StageRecorder>();
  recorder.options = options;
  recorder.bot = &screenBot;
  while (!recorder.done() && !engine.quitRequested()) engine.Tick();
  // Copied before the host is destroyed, since the recorder owns them. After a quit, the stage
  // under way has no record.
  run.records = recorder.records();
  run.screens = screenBot.Counts();
  engine.scene().Destroy(host);
  return run;
}

}  // namespace game
