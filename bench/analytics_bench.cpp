// Analytics on the frame: what one reported event costs the main thread (the entry point,
// the checks and the hand-over to the worker, no I/O), and what writing one batch costs the
// worker.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "bench/bench_dirs.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "game/analytics/analyic_logic.h"
#include "game/analytics/analytic_manager.h"
#include "game/analytics/analytics_pipeline.h"
#include "game/analytics/otlp_logs_body.h"
#include "game/data/remote_config_manager.h"
#include "game/data/save_flags.h"
#include "game/data/save_manager.h"
#include "game/data/status_manager.h"
#include "game/data/template_manager.h"
#include "game/data/test_manager.h"

namespace {

// A product build with consent, analytics started and every service ready. No data dir: the
// queue lives in memory, so the worker's disk writes do not pace the main thread here.
void BM_LogEvent(benchmark::State& state) {
  engine::EngineOptions options;
  options.assetsDir = bench::BenchAssetsDir();
  engine::Engine engine(options);
  engine.scene().CreateObject("Managers").AddComponent<game::TestManager>().product = true;
  game::SaveManager::Status().InitData();
  game::TemplateManager::Instance().LoadAllDatas();
  game::SaveManager::SetBool(game::SaveFlags::kGdpr, true);
  game::AnalyticManager& analytics = game::AnalyticManager::Instance();
  analytics.InitSDK();
  game::RemoteConfigManager::Instance().service()->WaitIdle(std::chrono::seconds(10));
  engine.Tick();
  int level = 1;
  for (auto _ : state) {
    game::AnalyicLogic::logLevelClear(level, true, 3);
    level = level % 300 + 1;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LogEvent);

void BM_OtlpBatch(benchmark::State& state) {
  std::vector<game::QueuedEvent> events;
  for (int i = 0; i < state.range(0); ++i) {
    events.push_back({"level_clear",
                      game::AnalyticParams{{"level", i + 1}, {"result", true}, {"star", 3}},
                      1700000000000000000 + i, game::kConsumerApp | game::kConsumerSocial});
  }
  game::OtlpResource resource{"brickvolley", "0.1.0", "0123456789abcdef0123456789abcdef"};
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string body = game::OtlpLogsBody(resource, events, {});
    bytes = body.size();
    benchmark::DoNotOptimize(body);
  }
  state.counters["body_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_OtlpBatch)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
