// Opening the skin screen in the real game: from the home screen's tap on the skin button to
// the end of the screen's first frame, both tabs' cells (18 balls, 18 effects) built and laid
// out. It must fit in one frame (16 ms). BM_SkinScreenOpen times the first opening (the cells
// are made); BM_SkinScreenReopen an opening of the screen already made (the cells are put in
// the player's order and refreshed).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "bench/bench_dirs.h"
#include "engine/app/app.h"
#include "engine/core/engine.h"
#include "engine/ui/panel_manager.h"
#include "game/app/game_scenes.h"
#include "game/app/game_setup.h"
#include "game/screens/panel_home.h"
#include "game/screens/panel_skin.h"

namespace {

constexpr int kSettleFrames = 30;  // the home screen's show animation

// The game at its home screen (review scene "home-en": the managers started, no loading wait),
// drawing offscreen into a 540x960 surface.
std::unique_ptr<engine::App> StartAtHome(const engine::SceneCatalog& catalog,
                                         const std::filesystem::path& dataDir, std::string& error) {
  engine::AppOptions o;
  o.mode = engine::AppMode::Screenshot;
  o.engine.assetsDir = bench::BenchAssetsDir();
  o.engine.dataDir = dataDir;
  o.scene = "home-en";
  o.setup = [](engine::Engine& engine) { game::SetupGameEngine(engine); };
  auto app = std::make_unique<engine::App>(o);
  if (!app->Start(catalog, error)) return nullptr;
  app->engine().TickFrames(kSettleFrames);
  if (!app->engine().Get<engine::PanelManager>().IsOpen<game::PanelHome>()) {
    error = "the home screen is not open";
    return nullptr;
  }
  return app;
}

// The skin button's action and the frame that follows.
bool OpenSkin(engine::Engine& engine) {
  auto& panels = engine.Get<engine::PanelManager>();
  panels.Get<game::PanelHome>()->OnBtnSkinClick();
  engine.Tick();
  game::PanelSkin* skin = panels.Get<game::PanelSkin>();
  return skin && skin->ballCells.size() == 18 && skin->efxCells.size() == 18;
}

void BM_SkinScreenOpen(benchmark::State& state) {
  const engine::SceneCatalog catalog = game::MakeSceneCatalog();
  for (auto _ : state) {
    state.PauseTiming();
    bench::ScratchDir data("bv-skin-bench-");
    std::string error;
    std::unique_ptr<engine::App> app = StartAtHome(catalog, data.path, error);
    if (!app) {
      state.SkipWithError(error.c_str());
      return;
    }
    state.ResumeTiming();
    const bool opened = OpenSkin(app->engine());
    state.PauseTiming();
    if (!opened) {
      state.SkipWithError("the skin screen did not open with its 36 cells");
      return;
    }
    app.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SkinScreenOpen)->Unit(benchmark::kMillisecond)->Iterations(15)->Repetitions(3);

void BM_SkinScreenReopen(benchmark::State& state) {
  const engine::SceneCatalog catalog = game::MakeSceneCatalog();
  bench::ScratchDir data("bv-skin-bench-");
  std::string error;
  std::unique_ptr<engine::App> app = StartAtHome(catalog, data.path, error);
  if (!app || !OpenSkin(app->engine())) {
    state.SkipWithError(app ? "the skin screen did not open" : error.c_str());
    return;
  }
  auto& panels = app->engine().Get<engine::PanelManager>();
  for (auto _ : state) {
    state.PauseTiming();
    panels.Close<game::PanelSkin>();
    app->engine().Tick();
    state.ResumeTiming();
    OpenSkin(app->engine());
  }
}
BENCHMARK(BM_SkinScreenReopen)->Unit(benchmark::kMillisecond)->Iterations(50)->Repetitions(3);

}  // namespace
