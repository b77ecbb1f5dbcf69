#include "game/review/autoplay_run.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/app/app.h"
#include "engine/app/scene_catalog.h"
#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scratch_dir.h"
#include "engine/events/event_bus.h"
#include "engine/platform/process_memory.h"
#include "engine/ui/panel_manager.h"
#include "game/data/save_manager.h"
#include "game/data/status_manager.h"
#include "game/level/game_controller.h"
#include "game/level/level_events.h"
#include "game/level/panel_game.h"
#include "game/review/bot_time.h"
#include "game/review/level_bot.h"
#include "game/review/screen_bot.h"
#include "game/review/screen_run.h"
#include "game/screens/game_start.h"
#include "game/screens/panel_home.h"

namespace game {

namespace {

constexpr int kFirstLevel = 1;
constexpr int kLastLevel = 20;
constexpr int kEndFrames = 60;  // the window shows the end of the run this long before closing
constexpr int kAttempts = 3;    // plays of a stage that is not won

// Set by SIGINT and SIGTERM: the run stops after the frame under way, keeping its report.
volatile std::sig_atomic_t gStopSignal = 0;

void OnStopSignal(int signal) {
  gStopSignal = signal;
}

// The report as a whole file or not at all: written beside it, then renamed over it, so a run
// stopped at any moment leaves the last complete report.
bool WriteReport(const std::string& path, const std::vector<LevelBotRecord>& records,
                 std::uint64_t seed) {
  if (path.empty()) return true;
  const std::string partial = path + ".partial";
  {
    std::ofstream out(partial, std::ios::trunc);
    out << LevelBotReportJson(records, seed);
    if (!out.flush()) return false;
  }
  std::error_code ec;
  std::filesystem::rename(partial, path, ec);
  return !ec;
}

void PrintStage(const LevelBotRecord& r) {
  std::printf(
      "level %d: %s, attempt %d, %d turns, score %d, %d stars, %lld frames, %d balls, %.3f s, "
      "frame %.2f ms median, %.2f ms p99, %.2f ms max (%.1f x median)\n",
      r.level, r.result.c_str(), r.attempts, r.turns, r.score, r.stars,
      static_cast<long long>(r.frames), r.ballsFired, r.wallSeconds, r.frameTimes.medianMs,
      r.frameTimes.p99Ms, r.frameTimes.maxMs, r.frameTimes.worstRatio());
  std::fflush(stdout);
}

class Watchdog;

// Counts the frames for the watchdog and tells it the stage under way.
class Heartbeat : public engine::Component {
 public:
  Watchdog* watchdog = nullptr;
  engine::Handle<StageRecorder> recorder;
  void Update() override;
};

// Ends the process when one frame has run for kStallSeconds: a stage that can never end
// must not hang the run. The report (the stages so far and this one, stuck) is written first.
class Watchdog {
 public:
  Watchdog(const AutoplayOptions& run, std::uint64_t seed) : run_(run), seed_(seed) {
    thread_ = std::thread([this] { Watch(); });
  }
  ~Watchdog() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      done_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

  std::atomic<std::int64_t> beats{0};

  void Playing(int level, int attempt) {
    std::lock_guard<std::mutex> lock(mutex_);
    level_ = level;
    attempt_ = attempt;
  }
  // Keeps the record, prints its line and brings the report up to date.
  void Played(const LevelBotRecord& r) {
    std::lock_guard<std::mutex> lock(mutex_);
    records_.push_back(r);
    PrintStage(r);
    if (!WriteReport(run_.reportPath, records_, seed_)) {
      std::fprintf(stderr, "brickvolley: autoplay: cannot write the report %s\n",
                   run_.reportPath.c_str());
    }
  }
  std::vector<LevelBotRecord> records() {
    std::lock_guard<std::mutex> lock(mutex_);
    return records_;
  }

 private:
  void Watch() {
    std::unique_lock<std::mutex> lock(mutex_);
    std::int64_t last = beats.load();
    auto since = std::chrono::steady_clock::now();
    while (!done_) {
      wake_.wait_for(lock, std::chrono::seconds(1));
      const std::int64_t now = beats.load();
      if (now != last) {
        last = now;
        since = std::chrono::steady_clock::now();
        continue;
      }
      const double stalled =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
      if (done_ || stalled < kStallSeconds) continue;
      std::fprintf(
          stderr,
          "brickvolley: autoplay: stage %d (attempt %d): one frame has run for %d s; stopped\n",
          level_, attempt_, kStallSeconds);
      LevelBotRecord stuck;
      stuck.level = level_;
      stuck.result = "stuck";
      stuck.attempts = attempt_;
      stuck.wallSeconds = stalled;
      records_.push_back(stuck);
      PrintStage(stuck);
      WriteReport(run_.reportPath, records_, seed_);
      std::fflush(stdout);
      std::_Exit(1);
    }
  }

  static constexpr int kStallSeconds = 60;
  const AutoplayOptions& run_;
  std::uint64_t seed_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<LevelBotRecord> records_;
  int level_ = 0;
  int attempt_ = 0;
  bool done_ = false;
  std::thread thread_;
};

void Heartbeat::Update() {
  if (gStopSignal) engine().RequestQuit();
  if (!watchdog) return;
  watchdog->beats.fetch_add(1, std::memory_order_relaxed);
  if (const StageRecorder* r = recorder.Get()) watchdog->Playing(r->stage(), r->attempt());
}

// Puts the save on the run's first stage as soon as the home screen is up, before the bot
// (which lets a new screen settle first) taps Play. Screens that never reach the home screen
// leave the recorder idle until it gives up.
class FirstStage : public engine::Component {
 public:
  int stage = 1;
  void Update() override {
    if (done_ || !engine::PanelManager::Of().IsOpen<PanelHome>()) return;
    StatusManager& status = engine().Get<StatusManager>();
    status.gameData.level = stage;
    status.SaveData();
    done_ = true;
  }

 private:
  bool done_ = false;
};

// Content the game could not use (a stage that cannot be read, a screen that cannot open,
// damaged art), told at any time since the start, ends the run: the stage the save is on is
// reported "unreadable" instead of played.
class FaultWatch : public engine::Component {
 public:
  Watchdog* watchdog = nullptr;
  bool faulted = false;
  void LateUpdate() override {
    if (faulted || engine::Log::FaultCount() == 0) return;
    faulted = true;
    LevelBotRecord r;
    r.level = SaveManager::GetLevel();
    r.result = "unreadable";
    r.residentMB = engine::ProcessMemory::ResidentMegabytes();
    watchdog->Played(r);
    engine().RequestQuit();
  }
};

// Stops the process once the stage in play is saved at the start of turn `turn`: the saves are
// then as a game killed at that moment leaves them.
class StopAtTurn : public engine::Component {
 public:
  int turn = 0;
  void Awake() override {
    engine::EventBus::Of().Register<StageKeptEvent>(this, [this](StageKeptEvent& e) {
      if (e.turn + 1 != turn) return;
      std::printf("autoplay: stage %d saved at the start of turn %d%s, digest %s; stopping\n",
                  e.stage, turn, e.resumed ? " (resumed)" : "", e.digest.c_str());
      std::fflush(stdout);
      std::raise(SIGSTOP);
    });
  }
  void OnDestroy() override { engine::EventBus::Of().UnregisterAll(this); }
};

// Ends the window's run once the recorder is done.
class QuitWhenDone : public engine::Component {
 public:
  engine::Handle<StageRecorder> recorder;
  void LateUpdate() override {
    const StageRecorder* r = recorder.Get();
    if (r && r->done() && --ending_ <= 0) engine().RequestQuit();
  }

 private:
  int ending_ = kEndFrames;
};

// The whole run of stages first..last as a player plays it: the game from its loading
// screen, the home screen, the preview, the level and the screens after it. False (with a
// message) when the game could not be started.
bool PlayRunFromHome(const AutoplayOptions& run, const engine::AppOptions& base, int first,
                     int last, Watchdog& watchdog) {
  std::unique_ptr<engine::ScratchDir> scratch;
  engine::AppOptions options = base;
  options.scene = kStartScene;
  options.frames.reset();
  options.mode = run.headless ? engine::AppMode::Headless : engine::AppMode::Window;
  if (run.dataDir.empty()) {
    scratch = std::make_unique<engine::ScratchDir>("autoplay-" + std::to_string(first));
    options.engine.dataDir = scratch->path();
  }
  engine::App app(options);
  std::string error;
  StartOptions start;
  start.showLog = run.devLog;
  start.product = run.product;
  engine::SceneCatalog catalog;
  AddStartScene(catalog, start);
  if (!app.Start(catalog, error)) {
    std::fprintf(stderr, "brickvolley: autoplay: %s\n", error.c_str());
    return false;
  }
  engine::Engine& engine = app.engine();
  engine.SetMeasureFrames(true);
  BotTime::SetCounting(true);
  engine::GameObject& host = engine.scene().CreateObject("Bots");
  host.AddComponent<FirstStage>().stage = first;
  LevelBot& levelBot = host.AddComponent<LevelBot>();
  ScreenBot& screenBot = host.AddComponent<ScreenBot>();
  screenBot.levelBot = &levelBot;
  StageRecorder& recorder = host.AddComponent<StageRecorder>();
  recorder.options.first = first;
  recorder.options.last = last;
  recorder.options.attempts = kAttempts;
  recorder.bot = &screenBot;
  recorder.onRecord = [&watchdog](const LevelBotRecord& r) {
    LevelBotRecord measured = r;
    measured.residentMB = engine::ProcessMemory::ResidentMegabytes();
    watchdog.Played(measured);
  };
  Heartbeat& heartbeat = host.AddComponent<Heartbeat>();
  heartbeat.watchdog = &watchdog;
  heartbeat.recorder = &recorder;
  FaultWatch& faults = host.AddComponent<FaultWatch>();
  faults.watchdog = &watchdog;
  if (run.stopAtTurn > 0) host.AddComponent<StopAtTurn>().turn = run.stopAtTurn;
  if (run.headless) {
    while (!recorder.done() && !engine.quitRequested() && !gStopSignal) engine.Tick();
  } else {
    host.AddComponent<QuitWhenDone>().recorder = &recorder;
    app.Run();
  }
  BotTime::SetCounting(false);
  // The game told why it stopped; an unreadable stage is in the records and fails the run.
  return engine.exitStatus() == 0 || faults.faulted;
}

void PrintSummary(const std::vector<LevelBotRecord>& records, double runSeconds) {
  int won = 0, lost = 0, stuck = 0, unreadable = 0;
  int wonAt[kAttempts + 1] = {};
  long long frames = 0;
  const LevelBotRecord* longest = nullptr;
  double wall = 0;
  for (const LevelBotRecord& r : records) {
    won += r.result == "win";
    lost += r.result == "lose";
    stuck += r.result == "stuck";
    unreadable += r.result == "unreadable";
    if (r.result == "win" && r.attempts >= 1 && r.attempts <= kAttempts) ++wonAt[r.attempts];
    if (!longest || r.frames > longest->frames) longest = &r;
    frames += r.frames;
    wall += r.wallSeconds;
  }
  const double gameSeconds = frames / 60.0;
  std::printf(
      "%zu levels: %d won (%d at the first attempt, %d at the second, %d at the third), %d lost, "
      "%d stuck, %d unreadable\n",
      records.size(), won, wonAt[1], wonAt[2], wonAt[3], lost, stuck, unreadable);
  if (longest) {
    std::printf("longest: level %d, %lld frames\n", longest->level,
                static_cast<long long>(longest->frames));
  }
  std::printf(
      "last attempts: %.1f s of game time in %.2f s (%.0fx real time); the whole run %.2f s\n",
      gameSeconds, wall, wall > 0 ? gameSeconds / wall : 0.0, runSeconds);
  // A run that leaks grows from stage to stage; one that does not levels off early.
  if (!records.empty()) {
    std::printf(
        "resident memory: %.0f MB after the first stage, %.0f MB after the last, %.0f MB at most\n",
        records.front().residentMB, records.back().residentMB,
        engine::ProcessMemory::PeakResidentMegabytes());
  }
}

}  // namespace

int RunAutoplay(const AutoplayOptions& run, const engine::AppOptions& options) {
  const auto range = run.levels.value_or(std::pair<int, int>{kFirstLevel, kLastLevel});
  if (range.first < 1 || range.second < range.first) {
    std::fprintf(stderr, "brickvolley: autoplay: bad level range %d-%d\n", range.first,
                 range.second);
    return 2;
  }
  const auto started = std::chrono::steady_clock::now();
  std::signal(SIGINT, OnStopSignal);
  std::signal(SIGTERM, OnStopSignal);
  Watchdog watchdog(run, run.seed);
  if (!PlayRunFromHome(run, options, range.first, range.second, watchdog)) return 1;
  const std::vector<LevelBotRecord> records = watchdog.records();
  if (gStopSignal) {
    // The scratch folder went with the run; the report holds every stage that ended.
    std::fprintf(stderr, "brickvolley: autoplay: stopped by signal %d after %zu stages\n",
                 static_cast<int>(gStopSignal), records.size());
    return 128 + gStopSignal;
  }
  PrintSummary(records,
               std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
  const bool allWon = std::all_of(records.begin(), records.end(),
                                  [](const LevelBotRecord& r) { return r.result == "win"; });
  const bool unreadable = std::any_of(records.begin(), records.end(), [](const LevelBotRecord& r) {
    return r.result == "unreadable";
  });
  if (!WriteReport(run.reportPath, records, run.seed)) {
    std::fprintf(stderr, "brickvolley: autoplay: cannot write the report %s\n",
                 run.reportPath.c_str());
    return 1;
  }
  if (unreadable) return 1;
  return allWon ? 0 : 3;
}

}  // namespace game
