// Start-up costs of the game data: reading the tables and texts (and, alongside, the levels).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/res/resource_loader.h"
#include "game/data/language_manager.h"
#include "game/data/template_manager.h"

namespace {

// The shipped assets: BV_ASSETS, else the source tree's.
std::filesystem::path BenchAssetsDir() {
  if (const char* env = std::getenv("BV_ASSETS")) return env;
  return std::filesystem::path(__FILE__).parent_path().parent_path() / "assets";
}

// A headless engine on the shipped assets, for the benchmarks of this file.
engine::EngineOptions BenchEngineOptions() {
  engine::EngineOptions options;
  options.assetsDir = BenchAssetsDir();
  options.headless = true;
  return options;
}

// Every table through the resource loader (files read each time), then the text map: what the
// loading screen does at start-up.
void BM_LoadAllTablesAndTexts(benchmark::State& state) {
  engine::Log::SetEnabled(false);
  engine::Engine engine(BenchEngineOptions());
  engine.Get<engine::ResourceLoader>().SetRoot(BenchAssetsDir());
  auto& tables = game::TemplateManager::Instance();
  auto& texts = game::LanguageManager::Instance();
  for (auto _ : state) {
    auto fault = tables.LoadAllDatas();
    if (fault) {
      state.SkipWithError(fault->ToString().c_str());
      break;
    }
    texts.InitText();
    benchmark::DoNotOptimize(texts.size());
  }
  engine::Log::SetEnabled(true);
}
BENCHMARK(BM_LoadAllTablesAndTexts)->Unit(benchmark::kMillisecond);

}  // namespace
