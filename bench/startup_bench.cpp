// Start-up and memory of the real game: the work from launch to the home screen's first frame
// (the loading screen's fixed wait passes on the virtual clock, so only the work is timed), and
// the resident memory at the home screen and during a 300-ball volley.
//
// Counters: home_rss_MB (resident at the home screen), level_rss_MB (resident when the level
// screen first waits for an aim), volley_rss_MB (resident when the most balls of the volley
// are in the air), peak_rss_MB (the high-water mark since the benchmark began), frames (frames
// run up to the home screen), fired and in_flight (balls of the volley fired, and the most of
// them out of the launcher at once, flying or gliding home).
//
// The balls leave 0.1 s apart and come home within a few seconds, so a 300-ball volley never
// has all 300 out at once: in_flight says how many were when volley_rss_MB was read.
// Resident figures also hold what the allocator kept from the benchmarks run before in the
// same process; --benchmark_filter runs one on its own.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "bench/aim_release.h"
#include "bench/bench_dirs.h"
#include "engine/app/app.h"
#include "engine/core/camera.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/events/event_bus.h"
#include "engine/input/input.h"
#include "engine/platform/process_memory.h"
#include "engine/ui/panel_manager.h"
#include "game/app/game_scenes.h"
#include "game/app/game_setup.h"
#include "game/data/status_manager.h"
#include "game/level/ball_group.h"
#include "game/level/game_controller.h"
#include "game/level/level_events.h"
#include "game/level/panel_game.h"
#include "game/level/shoot_line.h"
#include "game/screens/panel_gdpr.h"
#include "game/screens/panel_home.h"
#include "game/screens/panel_preview.h"

namespace {

// Large steps: the loading screen's wait goes by in a few frames and the frames do the work.
constexpr double kStartStep = 0.25;
constexpr int kStartFrameLimit = 100;
constexpr int kScreenFrameLimit = 300;  // frames a screen may take to open or settle
constexpr int kSettleFrames = 30;       // a screen's show animation, before it takes a tap
constexpr int kVolleyBalls = 300;
constexpr int kVolleyFrameLimit = 60 * 60 * 5;  // five minutes of game time
// Up and to the left, 30 degrees above the horizontal: of the aims tried, the one that keeps
// the most balls in the air at once on both stages, and it does not clear stage 1 early.
constexpr float kAimDegrees = 150;

// The game as the command line makes it, drawing offscreen into a 540x960 surface.
engine::AppOptions GameOptions(const std::filesystem::path& dataDir) {
  engine::AppOptions o;
  o.mode = engine::AppMode::Screenshot;
  o.engine.assetsDir = bench::BenchAssetsDir();
  o.engine.dataDir = dataDir;
  o.scene = game::kStartScene;
  o.setup = [](engine::Engine& engine) { game::SetupGameEngine(engine); };
  return o;
}

// Launches the game and runs it up to the home screen's first frame. Null (with `error` set)
// when the game does not start or the home screen never opens.
std::unique_ptr<engine::App> StartToHome(const engine::SceneCatalog& catalog,
                                         const std::filesystem::path& dataDir, int& frames,
                                         std::string& error) {
  auto app = std::make_unique<engine::App>(GameOptions(dataDir));
  if (!app->Start(catalog, error)) {
    error = "the game did not start: " + error;
    return nullptr;
  }
  engine::Engine& engine = app->engine();
  auto& panels = engine.Get<engine::PanelManager>();
  frames = 0;
  while (!panels.IsOpen<game::PanelHome>() && frames < kStartFrameLimit) {
    engine.Tick(kStartStep);
    ++frames;
  }
  if (!panels.IsOpen<game::PanelHome>()) {
    error = "the home screen never opened";
    return nullptr;
  }
  engine.Tick();  // the home screen's first frame
  ++frames;
  return app;
}

// A finger pressed and lifted on the centre of `panel`'s widget `name`, once the panel has
// finished coming in. False when the widget is not there.
bool Tap(engine::Engine& engine, engine::PanelBase& panel, const char* name) {
  engine.TickFrames(kSettleFrames);
  engine::GameObject* widget = panel.gameObject().Find(name);
  if (!widget || !widget->activeInHierarchy()) return false;
  engine::Vec2 corners[4];
  widget->transform().GetWorldCorners(corners);
  const engine::Vec2 centre =
      engine.Get<engine::Camera>().WorldToScreen((corners[0] + corners[2]) * 0.5f);
  auto& input = engine.Get<engine::Input>();
  input.InjectTouchDown(centre);
  engine.Tick();
  input.InjectTouchUp(centre);
  engine.Tick();
  return true;
}

template <class P>
P* WaitForPanel(engine::Engine& engine) {
  auto& panels = engine.Get<engine::PanelManager>();
  for (int i = 0; i < kScreenFrameLimit && !panels.IsOpen<P>(); ++i) engine.Tick();
  return panels.IsOpen<P>() ? panels.Get<P>() : nullptr;
}

// The player's way from the home screen into the stage the save stands at: Play on the home screen,
// Play on the level preview, then the level waits for an aim.
game::PanelGame* PlayFromHome(engine::Engine& engine, std::string& error) {
  auto& panels = engine.Get<engine::PanelManager>();
  // A first start asks for consent over the home screen before anything else can be tapped.
  if (panels.IsOpen<game::PanelGDPR>() &&
      !Tap(engine, *panels.Get<game::PanelGDPR>(), "BtnAccept")) {
    error = "the consent page has no Accept button";
    return nullptr;
  }
  game::PanelHome* home = panels.Get<game::PanelHome>();
  if (!home || !Tap(engine, *home, "BtnPlay")) {
    error = "no Play button on the home screen";
    return nullptr;
  }
  game::PanelPreview* preview = WaitForPanel<game::PanelPreview>(engine);
  if (!preview || !Tap(engine, *preview, "BtnPlay")) {
    error = "the level preview did not open, or has no Play button";
    return nullptr;
  }
  game::PanelGame* level = WaitForPanel<game::PanelGame>(engine);
  if (!level || !level->controller || !level->ballController) {
    error = "the level screen did not open";
    return nullptr;
  }
  for (int i = 0; i < kScreenFrameLimit; ++i) {
    engine.Tick();
    game::ShootLine* line = level->controller->shootLine();
    if (panels.Top() == level && level->controller->inGameStatus(game::GameState::PLAY) && line &&
        line->gameObject().activeInHierarchy())
      break;
  }
  engine.TickFrames(kSettleFrames);
  if (panels.Top() != level || !level->controller->inGameStatus(game::GameState::PLAY)) {
    error = "the level never waited for an aim";
    return nullptr;
  }
  return level;
}

void BM_StartupToHome(benchmark::State& state) {
  engine::Log::SetEnabled(false);
  engine::ProcessMemory::ResetPeak();
  const engine::SceneCatalog catalog = game::MakeSceneCatalog();
  double homeRss = 0;
  int frames = 0;
  for (auto _ : state) {
    bench::ScratchDir data("bv-startup-bench-");
    std::string error;
    const auto begin = std::chrono::steady_clock::now();
    std::unique_ptr<engine::App> app = StartToHome(catalog, data.path, frames, error);
    if (!app) {
      state.SkipWithError(error.c_str());
      return;
    }
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
    homeRss = engine::ProcessMemory::ResidentMegabytes();
  }
  state.counters["home_rss_MB"] = homeRss;
  state.counters["frames"] = frames;
  state.counters["peak_rss_MB"] = engine::ProcessMemory::PeakResidentMegabytes();
}
BENCHMARK(BM_StartupToHome)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// A stage reached from the home screen, by a player whose save stands at that stage, with 300
// balls to fire: stage 1, and a late stage whose board is full of bricks. The count grows the
// way an extra-ball brick grows it, and the volley leaves through the aim line's own touches.
// Memory is read when the most balls are in the air.
void BM_VolleyMemory(benchmark::State& state) {
  engine::Log::SetEnabled(false);
  engine::ProcessMemory::ResetPeak();
  const int stage = static_cast<int>(state.range(0));
  const engine::SceneCatalog catalog = game::MakeSceneCatalog();
  double levelRss = 0;
  double volleyRss = 0;
  std::size_t inFlight = 0;
  int fired = 0;
  for (auto _ : state) {
    bench::ScratchDir data("bv-startup-bench-");
    std::string error;
    int frames = 0;
    std::unique_ptr<engine::App> app = StartToHome(catalog, data.path, frames, error);
    if (!app) {
      state.SkipWithError(error.c_str());
      return;
    }
    engine::Engine& engine = app->engine();
    game::StatusManager& status = engine.Get<game::StatusManager>();
    status.gameData.level = stage;
    status.SaveData();
    game::PanelGame* level = PlayFromHome(engine, error);
    if (!level) {
      state.SkipWithError(error.c_str());
      return;
    }
    levelRss = engine::ProcessMemory::ResidentMegabytes();
    game::GameController& controller = *level->controller;
    engine::EventBus& bus = engine::EventBus::Of();
    bus.Send(game::OnAddBallEvent{kVolleyBalls - controller._BallRealNum});
    if (controller._BallRealNum != kVolleyBalls) {
      state.SkipWithError("the launcher does not hold 300 balls");
      return;
    }
    fired = 0;
    auto counting = engine::EventSubscription::Make<game::ShootBallEvent>(
        bus, [&fired](game::ShootBallEvent&) { ++fired; });
    bench::AimAndRelease(engine, *level, kAimDegrees);
    if (controller.ShootTimes != 1) {
      state.SkipWithError("the aim line fired no volley");
      return;
    }
    game::BallGroup& launcher = *level->ballController;
    volleyRss = 0;
    inFlight = 0;
    // Until every ball is home and the level waits for the next aim.
    for (int i = 0; i < kVolleyFrameLimit && !controller.inGameStatus(game::GameState::PLAY); ++i) {
      engine.Tick();
      if (launcher.balls.size() >= inFlight) {
        inFlight = launcher.balls.size();
        volleyRss = engine::ProcessMemory::ResidentMegabytes();
      }
    }
    if (fired != kVolleyBalls) {
      state.SkipWithError(("the volley fired " + std::to_string(fired) + " balls of 300").c_str());
      return;
    }
    if (!controller.inGameStatus(game::GameState::PLAY)) {
      state.SkipWithError("the volley never came home");
      return;
    }
  }
  state.counters["level_rss_MB"] = levelRss;
  state.counters["volley_rss_MB"] = volleyRss;
  state.counters["fired"] = fired;
  state.counters["in_flight"] = static_cast<double>(inFlight);
  state.counters["peak_rss_MB"] = engine::ProcessMemory::PeakResidentMegabytes();
}
BENCHMARK(BM_VolleyMemory)
    ->ArgName("stage")
    ->Arg(1)
    ->Arg(250)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace
