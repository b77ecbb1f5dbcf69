// Per-contact and per-quake costs of the board: every ball contact is announced to every
// brick, and the earthquake prop shakes every brick at once.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "bench/bench_dirs.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/events/event_bus.h"
#include "engine/fx/fx_components.h"
#include "engine/physics/composite_collider2d.h"
#include "engine/physics/physics_components.h"
#include "engine/res/component_registry.h"
#include "engine/res/resource_loader.h"
#include "engine/ui/ui_components.h"
#include "game/board/block.h"
#include "game/board/board_components.h"
#include "game/board/board_group.h"
#include "game/board/board_manager.h"
#include "game/board/particle_manager.h"
#include "game/data/template_manager.h"
#include "game/level/level_events.h"

namespace {

constexpr float kCell = 98;

// A headless engine with a full board of `count` bricks (11 a row) of life `life`.
struct Board {
  explicit Board(int count, int life) : engine(Options()) {
    engine::Log::SetEnabled(false);
    engine.Get<engine::ResourceLoader>().SetRoot(bench::BenchAssetsDir());
    if (auto problem = game::TemplateManager::Instance().LoadAllDatas()) {
      // Without the tables every brick below would be built from nothing.
      std::fprintf(stderr, "board_bench: %s (assets: %s)\n", problem->ToString().c_str(),
                   bench::BenchAssetsDir().c_str());
      std::exit(1);
    }
    auto& registry = engine::ComponentRegistry::Of();
    engine::RegisterUiComponents(registry);
    engine::RegisterFxComponents(registry);
    engine::RegisterPhysicsComponents(registry);
    game::RegisterBoardComponents(registry);
    game::BoardManager::Instance().Init();
    game::ParticleManager::Instance().Init();
    board = &engine.scene().CreateObject("Board");
    board->transform().SetAnchors({0, 0}, {0, 0});
    board->transform().SetPivot({0, 0});
    board->transform().SetSize({kCell * 11, kCell * 12});
    board->AddComponent<engine::CompositeCollider2D>();
    auto& group = board->AddComponent<game::BoardGroup>();
    for (int i = 0; i < count; ++i) {
      auto data = std::make_shared<game::BlockData>();
      data->SetId(1);
      data->brickName = "brick_img_square";
      data->life = life;
      data->SetPos(i % 11, i / 11);
      data->intervalLife = life / 6.0f;
      group.blocks->push_back(data);
      game::Block* b = game::BoardManager::Instance().LocateBlock();
      b->SetBlockData(data);
      b->SetPos(data->posX, data->posY);
      b->gameObject().SetParent(board);
      b->transform().SetSize({kCell, kCell});
      b->gameObject().SetActive(true);
      b->SetLocalPostion();
      b->SetIntervalLife(data->intervalLife);
      b->init();
      bricks.push_back(b);
    }
    engine.TickFrames(2);
  }
  static engine::EngineOptions Options() {
    engine::EngineOptions o;
    o.assetsDir = bench::BenchAssetsDir();
    o.headless = true;
    return o;
  }
  engine::Engine engine;
  engine::GameObject* board = nullptr;
  std::vector<game::Block*> bricks;
};

// One ball contact on the brick of column 5, row 11, tested by every brick's trigger box: that
// brick takes the hit (its life is far too high to break), the other 131 let it pass.
void BM_ContactHitTest(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Board b(count, 1000000);
  game::OnCollisionEnterEvent e;
  e.contacts.push_back({{kCell * 5.5f, kCell * 11.8f}, {0, -1}});
  auto& bus = engine::EventBus::Of();
  for (auto _ : state) {
    bus.Send(e);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_ContactHitTest)->Arg(132);

// The earthquake prop on a full board of strong bricks: a break effect and a lost share of
// life for every brick, and the frames until the 132 effects are back in their pool (what a
// player's device does for it). Only restoring the lives is left out of the timing.
void BM_EarthQuake(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  Board b(count, 1000000);
  for (auto _ : state) {
    for (game::Block* brick : b.bricks) brick->EarthQuake();
    b.engine.TickSeconds(2.05);
    state.PauseTiming();
    for (game::Block* brick : b.bricks) brick->_life = 1000000;
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_EarthQuake)->Arg(132)->Unit(benchmark::kMillisecond);

}  // namespace
