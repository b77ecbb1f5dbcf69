/*
 * Plays a range of stages one after another with the level bot and reports how each went.
 * RunAutoplay settles the range and calls PlayStage per stage, which builds the level screen on a
 * new App and then takes one of two ways: headless it hands the engine to PlayLevelWithBot, in a
 * window PlayInWindow attaches a bot and an AutoplayWatch and lets the app run its own loop.
 * Either way the outcome is one LevelBotRecord, printed at once and kept for the summary and the
 * JSON report.
 */
#include "game/app/autoplay_run.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "engine/app/app.h"
#include "engine/app/command_line.h"
#include "engine/app/scene_catalog.h"
#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/events/event_bus.h"
#include "engine/ui/panel_manager.h"
#include "game/level/game_controller.h"
#include "game/level/level_bot.h"
#include "game/level/level_events.h"
#include "game/level/level_scene.h"
#include "game/level/panel_game.h"

namespace game {

namespace {

constexpr int kFirstLevel = 1;
constexpr int kLastLevel = 20;
constexpr int kEndFrames = 60;  // the window shows the end of a stage this long before closing

// In the window the app runs the frames; this follows the stage like PlayLevelWithBot does
// and ends the run once the stage is over or has run too long.
class AutoplayWatch : public engine::Component {
 public:
  // Borrowed from PlayInWindow, which sets it only after AddComponent has returned, so the handler
  // and Update both skip their work while it is null.
  LevelBotRecord* record = nullptr;
  LevelBotLimits limits;

  void Awake() override {
    engine::EventBus::Of().Register<ShootBallEvent>(this, [this](ShootBallEvent&) {
      if (record) ++record->ballsFired;
    });
  }
  // The handler registered in Awake captures this, so it has to leave the bus before the component
  // dies.
  void OnDestroy() override { engine::EventBus::Of().UnregisterAll(this); }

  void Update() override {
    if (!record) return;
    // Once the stage is decided the record is frozen: this branch returns before the counting
    // below, and the 60th call after the deciding frame asks the app to quit.
    if (ending_ > 0) {
      if (--ending_ == 0) engine().RequestQuit();
      return;
    }
    ++record->frames;
    auto* panel = engine::PanelManager::Of().Get<PanelGame>();
    GameController* controller = panel ? panel->controller : nullptr;
    if (controller) {
      record->turns = controller->ShootTimes;
      record->score = controller->Score;
      record->stars = controller->StarCount;
      if (controller->inGameStatus(GameState::NEXT)) record->result = "win";
      if (controller->inGameStatus(GameState::DEAD)) record->result = "lose";
    }
    const bool over = record->result != "stuck";
    // The result still reads "stuck" when a limit ends the stage. The turn limit itself may be
    // reached: with a limit of 60, turn 60 plays on and 61 ends the run.
    if (over || record->frames >= limits.frames || record->turns > limits.turns) ending_ = kEndFrames;
  }

 private:
  int ending_ = 0;
};

// A folder of its own for one stage's saves, gone with the object.
class ScratchDataDir {
 public:
  explicit ScratchDataDir(int level) {
    // Process id and stage number keep runs side by side apart: process 4321 on stage 7 gets
    // brickvolley-autoplay-4321-7.
    path_ = std::filesystem::temp_directory_path() /
            ("brickvolley-autoplay-" + std::to_string(::getpid()) + "-" + std::to_string(level));
    std::filesystem::create_directories(path_);
  }
  ~ScratchDataDir() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  // A copy would remove the same folder while the other object still uses it.
  ScratchDataDir(const ScratchDataDir&) = delete;
  ScratchDataDir& operator=(const ScratchDataDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

bool PlayInWindow(engine::App& app, int level, LevelBotRecord& record) {
  record.level = level;
  // Must be set before Run: AutoplayWatch takes any other result to mean that the stage is over.
  record.result = "stuck";
  const auto started = std::chrono::steady_clock::now();
  engine::GameObject& host = app.engine().scene().CreateObject("LevelBot");
  host.AddComponent<LevelBot>();
  host.AddComponent<AutoplayWatch>().record = &record;
  app.Run();
  record.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  return true;
}

// One stage on a fresh engine; false (with a message) when it could not be set up.
bool PlayStage(const engine::CommandLine& cl, const engine::AppOptions& base, int level,
               LevelBotRecord& record) {
  // Declared before the app so that it is destroyed after it; the folder goes only when the engine
  // using it is gone.
  std::unique_ptr<ScratchDataDir> scratch;
  engine::AppOptions options = base;
  // The level is built by hand below and Start gets an empty catalog, so a scene name or frame
  // count in the base options must not carry over.
  options.scene.clear();
  options.frames.reset();
  options.mode = cl.headless ? engine::AppMode::Headless : engine::AppMode::Window;
  if (cl.dataDir.empty()) {
    scratch = std::make_unique<ScratchDataDir>(level);
    options.engine.dataDir = scratch->path();
  }
  engine::App app(options);
  std::string error;
  if (!app.Start(engine::SceneCatalog{}, error)) {
    std::fprintf(stderr, "brickvolley: autoplay: %s\n", error.c_str());
    return false;
  }
  if (!BuildLevelScene(app.engine(), level)) {
    std::fprintf(stderr, "brickvolley: autoplay: the level screen of stage %d could not be made\n", level);
    return false;
  }
  if (cl.headless) {
    record = PlayLevelWithBot(app.engine(), level);
    return true;
  }
  return PlayInWindow(app, level, record);
}

void PrintStage(const LevelBotRecord& r) {
  std::printf("level %d: %s, %d turns, score %d, %d stars, %lld frames, %d balls, %.3f s\n", r.level,
              r.result.c_str(), r.turns, r.score, r.stars, static_cast<long long>(r.frames), r.ballsFired,
              r.wallSeconds);
  std::fflush(stdout);
}

void PrintSummary(const std::vector<LevelBotRecord>& records) {
  int won = 0, lost = 0, stuck = 0;
  long long frames = 0;
  double wall = 0;
  for (const LevelBotRecord& r : records) {
    won += r.result == "win";
    lost += r.result == "lose";
    stuck += r.result == "stuck";
    frames += r.frames;
    wall += r.wallSeconds;
  }
  // 60 frames make one second of game time: 3600 frames are 60 s, and played in 2 s they print as
  // 30x.
  const double gameSeconds = frames / 60.0;
  std::printf("%zu levels: %d won, %d lost, %d stuck; %.1f s of game time in %.2f s (%.0fx real time)\n",
              records.size(), won, lost, stuck, gameSeconds, wall, wall > 0 ? gameSeconds / wall : 0.0);
}

}  // namespace

int RunAutoplay(const engine::CommandLine& cl, const engine::AppOptions& options) {
  const auto range = cl.levels.value_or(std::pair<int, int>{kFirstLevel, kLastLevel});
  if (range.first < 1 || range.second < range.first) {
    std::fprintf(stderr, "brickvolley: autoplay: bad level range %d-%d\n", range.first, range.second);
    return 2;
  }
  std::vector<LevelBotRecord> records;
  for (int level = range.first; level <= range.second; ++level) {
    LevelBotRecord record;
    // A stage that cannot be set up ends the whole run here, without summary or report.
    if (!PlayStage(cl, options, level, record)) return 1;
    PrintStage(record);
    records.push_back(record);
  }
  PrintSummary(records);
  if (cl.reportPath.empty()) return 0;
  std::ofstream out(cl.reportPath);
  out << LevelBotReportJson(records, cl.seed);
  // A failed open also leaves the stream in a failed state, so this one test covers it too.
  if (!out) {
    std::fprintf(stderr, "brickvolley: autoplay: cannot write the report %s\n", cl.reportPath.c_str());
    return 1;
  }
  return 0;
}

}  // namespace game
