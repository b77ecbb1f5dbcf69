// Start-up costs of the game data: reading the tables and texts (and, alongside, the levels).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "bench/bench_dirs.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/res/resource_loader.h"
#include "game/board/map_reader.h"
#include "game/data/language_manager.h"
#include "game/data/template_manager.h"

namespace {

// The shipped assets: BV_ASSETS, else the source tree's.
// A headless engine on the shipped assets, for the benchmarks of this file.
engine::EngineOptions BenchEngineOptions() {
  engine::EngineOptions options;
  options.assetsDir = bench::BenchAssetsDir();
  options.headless = true;
  return options;
}

// Every table through the resource loader (files read each time), then the text map: what the
// loading screen does at start-up.
void BM_LoadAllTablesAndTexts(benchmark::State& state) {
  engine::Log::SetEnabled(false);
  engine::Engine engine(BenchEngineOptions());
  engine.Get<engine::ResourceLoader>().SetRoot(bench::BenchAssetsDir());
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

// The largest shipped level file, read from memory into brick records (brick rows looked up in
// the loaded brick table): what starting a stage costs once the text is in hand.
void BM_ReadLargestLevel(benchmark::State& state) {
  engine::Log::SetEnabled(false);
  engine::Engine engine(BenchEngineOptions());
  engine.Get<engine::ResourceLoader>().SetRoot(bench::BenchAssetsDir());
  if (auto fault = game::TemplateManager::Instance().LoadAllDatas()) {
    state.SkipWithError(fault->ToString().c_str());
    return;
  }
  std::filesystem::path largest;
  std::uintmax_t largestSize = 0;
  for (const auto& entry : std::filesystem::directory_iterator(bench::BenchAssetsDir() / "Maps")) {
    if (entry.file_size() > largestSize) largestSize = entry.file_size(), largest = entry.path();
  }
  std::stringstream text;
  text << std::ifstream(largest).rdbuf();
  std::string level = text.str();
  game::MapReader reader;
  for (auto _ : state) {
    game::MapReadResult result = reader.ReadText(largest.stem().string(), level);
    if (!result.ok()) {
      state.SkipWithError(result.error->Text().c_str());
      break;
    }
    benchmark::DoNotOptimize(result.blocks.data());
  }
  state.SetLabel(largest.filename().string() + ", " + std::to_string(largestSize) + " bytes");
  engine::Log::SetEnabled(true);
}
BENCHMARK(BM_ReadLargestLevel)->Unit(benchmark::kMicrosecond);

}  // namespace
