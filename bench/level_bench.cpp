// The cost of a level frame in the middle of a big volley: the real level screen with its
// controller, launcher, bricks, hit tests, effects and tweens, against bare b2Worlds holding
// copies of the same bodies and fixtures in the same lanes, and the same frame drawn offscreen.
// Then whole shipped stages played by the bot headless, against real time.
//
// The volley scene: 110 strong bricks fill the board's rows 2 to 11 (a full board of 132
// leaves the balls no room to fly), the launcher holds 300 balls, grown the way an extra-ball
// item grows them, and fires them through the aim line's own touches. The floor is held solid
// (the bounce shield, its count made endless) so every ball stays up; once the last ball has
// left the launcher and the volley has gone to double speed, as a long one does, the clock is
// set back to normal speed, so that a frame is one physics step, like the raw peer's.
//
// Counters: balls (in the air while measured), bricks (on the board), and for the stages
// frames, game_s (game time) and x_real_time (game time over wall time).
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "bench/aim_release.h"
#include "bench/bench_dirs.h"
#include "bench/counted_loop.h"
#include "engine/app/app.h"
#include "engine/app/scene_catalog.h"
#include "engine/core/camera.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/thread_clock.h"
#include "engine/events/event_bus.h"
#include "engine/input/input.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/physics_world.h"
#include "engine/store/key_value_store.h"
#include "engine/ui/panel_manager.h"
#include "game/app/game_setup.h"
#include "game/board/block.h"
#include "game/board/board_manager.h"
#include "game/level/ball_group.h"
#include "game/level/bottom_land.h"
#include "game/level/game_controller.h"
#include "game/level/level_events.h"
#include "game/level/panel_game.h"
#include "game/level/shoot_line.h"
#include "game/review/level_bot.h"
#include "game/review/level_scene.h"

namespace {

constexpr int kFirstRow = 2;          // board rows 0 and 1 stay free for the balls
constexpr int kRows = 12;             // the board's visible rows
constexpr int kBrickLife = 5000000;   // no brick breaks while measured
constexpr int kStartFrames = 300;     // frames the level may take to wait for an aim
constexpr int kFireFrames = 60 * 60;  // frames the launcher may take to fire the volley
constexpr float kAimDegrees = 63;

// Board rows kFirstRow..11 full of plain bricks, as the level shows them once started: board
// row y is file row kRows − 1 − y from the top.
std::string VolleyMap() {
  const int fileRows = kRows;
  std::ostringstream ids, lives;
  for (int r = 0; r < fileRows; ++r) {
    const int boardRow = fileRows - 1 - r;
    for (int c = 0; c < 11; ++c) {
      const bool brick = boardRow >= kFirstRow;
      ids << (brick ? 1 : 0) << (c < 10 ? "," : "");
      lives << (brick ? kBrickLife : 0) << (c < 10 ? "," : "");
    }
    ids << (r + 1 < fileRows ? ",\n" : ".\n");
    lives << (r + 1 < fileRows ? ",\n" : ".\n");
  }
  return "[layer]\ntype=Tile Layer 1\ndata=\n" + ids.str() +
         "\n[layer]\ntype=Tile Layer 2\ndata=\n" + lives.str();
}

engine::AppOptions Options(engine::AppMode mode, const std::filesystem::path& dataDir) {
  engine::AppOptions o;
  o.mode = mode;
  o.engine.assetsDir = bench::BenchAssetsDir();
  o.engine.dataDir = dataDir;
  o.setup = [](engine::Engine& engine) { game::SetupGameEngine(engine); };
  return o;
}

// The level screen on the volley map with `balls` balls in the air. Null (with `error`) when
// the level does not get there.
struct VolleyScene {
  bench::ScratchDir data{"bv-level-bench-"};
  std::unique_ptr<engine::App> app;
  game::PanelGame* level = nullptr;

  // The level waiting for an aim on the volley map, its board in place.
  bool MakeAiming(engine::AppMode mode, std::string& error) {
    engine::Log::SetEnabled(false);
    app = std::make_unique<engine::App>(Options(mode, data.path));
    if (!app->Start(engine::SceneCatalog{}, error)) return false;
    engine::Engine& engine = app->engine();
    level = game::BuildLevelScene(engine, 1);
    if (!level) return (error = "no level screen"), false;
    const std::string map = VolleyMap();
    game::BoardManager::Instance().reader.SetTextSource([map](std::string_view) { return map; });
    auto& panels = engine.Get<engine::PanelManager>();
    auto waiting = [&] {
      game::GameController* c = level->controller;
      game::ShootLine* line = c ? c->shootLine() : nullptr;
      return panels.Top() == level && c && c->inGameStatus(game::GameState::PLAY) && line &&
             line->gameObject().activeInHierarchy();
    };
    for (int i = 0; i < kStartFrames && !waiting(); ++i) engine.Tick();
    engine.TickFrames(30);  // the board glides into its rows
    if (!waiting()) return (error = "the level never waited for an aim"), false;
    return true;
  }

  bool Make(engine::AppMode mode, int balls, std::string& error) {
    if (!MakeAiming(mode, error)) return false;
    engine::Engine& engine = app->engine();
    game::GameController& controller = *level->controller;
    engine::EventBus::Of().Send(game::OnAddBallEvent{balls - controller._BallRealNum});
    if (controller._BallRealNum != balls)
      return (error = "the launcher does not hold the balls"), false;
    if (game::BottomLand* floor = controller.bottomLand()) {
      floor->StartBoosterBounce();
      floor->BounceNum = INT_MAX;
    }
    Release(engine);
    if (controller.ShootTimes != 1) return (error = "the aim line fired no volley"), false;
    game::BallGroup& launcher = *level->ballController;
    for (int i = 0; i < kFireFrames && launcher.isFiring(); ++i) engine.Tick();
    engine.TickFrames(10);
    if (static_cast<int>(launcher.balls.size()) != balls) {
      return (error = std::to_string(launcher.balls.size()) + " balls in the air, not " +
                      std::to_string(balls)),
             false;
    }
    // A volley that has flown a while goes to double speed, two steps a frame: a short one
    // gets there only now, so it is flown there before the clock is set back.
    for (int i = 0;
         i <= game::GameController::kFastFrames && !controller.inGameStatus(game::GameState::FAST);
         ++i)
      engine.Tick();
    engine.time().SetTimeScale(1);
    return true;
  }

  void Release(engine::Engine& engine) { bench::AimAndRelease(engine, *level, kAimDegrees); }

  int bricks() const {
    int n = 0;
    for (const auto& b : *level->controller->blocks) n += b->inCreated && !b->isDestory;
    return n;
  }
};

void Frames(benchmark::State& state, engine::AppMode mode) {
  VolleyScene s;
  std::string error;
  if (!s.Make(mode, static_cast<int>(state.range(0)), error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  engine::Engine& engine = s.app->engine();
  {
    bench::CountedLoop counted(state);
    for (auto _ : state) engine.Tick();
  }
  if (engine.time().timeScale() != 1) state.SkipWithError("the frames ran at another speed");
  state.counters["balls"] = static_cast<double>(s.level->ballController->balls.size());
  state.counters["bricks"] = s.bricks();
}

void BM_LevelFrame(benchmark::State& state) {
  Frames(state, engine::AppMode::Headless);
}
BENCHMARK(BM_LevelFrame)->Arg(50)->Arg(300)->Unit(benchmark::kMicrosecond);

void BM_LevelFrameRendered(benchmark::State& state) {
  Frames(state, engine::AppMode::Screenshot);
}
BENCHMARK(BM_LevelFrameRendered)->Arg(50)->Arg(300)->Unit(benchmark::kMicrosecond);

// The frame a player uses the earthquake prop in, drawn, on the volley board while the level
// waits for an aim: every brick starts its break effect and loses a share of its life (none
// breaks). The frames after it, until the effects are back in their pool, are not timed.
// Counters: aim_ms, the median of the drawn frames before it, for the ratio a player feels, and
// next_max_ms, the longest of the ten frames after it (the effects playing).
void BM_EarthQuakeFrame(benchmark::State& state) {
  VolleyScene s;
  std::string error;
  if (!s.MakeAiming(engine::AppMode::Screenshot, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  engine::Engine& engine = s.app->engine();
  game::GameController& controller = *s.level->controller;
  std::vector<double> aim;
  for (int i = 0; i < 61; ++i) {
    const double begun = engine::ThreadClock::Seconds();
    engine.Tick();
    aim.push_back(engine::ThreadClock::Seconds() - begun);
  }
  std::sort(aim.begin(), aim.end());
  double nextMax = 0;
  for (auto _ : state) {
    controller.PropEarthQuake();
    engine.Tick();
    state.PauseTiming();
    const double until = engine.time().realtimeSinceStartup() + 2.05;
    for (int frame = 0; engine.time().realtimeSinceStartup() < until; ++frame) {
      const double begun = engine::ThreadClock::Seconds();
      engine.Tick();
      if (frame < 10) nextMax = std::max(nextMax, engine::ThreadClock::Seconds() - begun);
    }
    for (const auto& b : *controller.blocks) {
      if (game::Block* block = b->block.Get()) block->_life = kBrickLife;
    }
    state.ResumeTiming();
  }
  state.counters["aim_ms"] = aim[aim.size() / 2] * 1000;
  state.counters["next_max_ms"] = nextMax * 1000;
  state.counters["bricks"] = s.bricks();
}
BENCHMARK(BM_EarthQuakeFrame)->Unit(benchmark::kMillisecond);

// A headless frame of the volley board waiting for an aim, the frame most of a stage's frames
// are: next to nothing moves, so it measures the engine's fixed cost a frame.
void BM_AimingFrame(benchmark::State& state) {
  VolleyScene s;
  std::string error;
  if (!s.MakeAiming(engine::AppMode::Headless, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  engine::Engine& engine = s.app->engine();
  {
    bench::CountedLoop counted(state);
    for (auto _ : state) engine.Tick();
  }
}
BENCHMARK(BM_AimingFrame)->Unit(benchmark::kMicrosecond);

// Every body and fixture of `from` (only its balls, for a lane, which also holds a copy of
// the board) made again in `to`.
void CopyBodies(b2World& from, b2World& to, bool ballsOnly) {
  for (b2Body* b = from.GetBodyList(); b; b = b->GetNext()) {
    if (ballsOnly && b->GetType() != b2_dynamicBody) continue;
    b2BodyDef def;
    def.type = b->GetType();
    def.position = b->GetPosition();
    def.angle = b->GetAngle();
    def.linearVelocity = b->GetLinearVelocity();
    def.angularVelocity = b->GetAngularVelocity();
    def.fixedRotation = b->IsFixedRotation();
    def.bullet = b->IsBullet();
    def.allowSleep = b->IsSleepingAllowed();
    def.awake = b->IsAwake();
    def.enabled = b->IsEnabled();
    def.gravityScale = b->GetGravityScale();
    b2Body* copy = to.CreateBody(&def);
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
      b2FixtureDef fd;
      fd.shape = f->GetShape();
      fd.friction = f->GetFriction();
      fd.restitution = f->GetRestitution();
      fd.restitutionThreshold = f->GetRestitutionThreshold();
      fd.density = f->GetDensity();
      fd.isSensor = f->IsSensor();
      fd.filter = f->GetFilterData();
      copy->CreateFixture(&fd);
    }
  }
}

// The volley scene's bodies in plain b2Worlds laid out as ours: the main world and each
// lane copied whole (a lane holds its balls and its copy of the board), stepped as Box2D
// steps them, an empty lane with a zero step as ours does. This is the floor of our frame.
void RawLanesFrames(benchmark::State& state, bool oneWorld) {
  VolleyScene s;
  std::string error;
  if (!s.Make(engine::AppMode::Headless, static_cast<int>(state.range(0)), error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  engine::PhysicsWorld& ours = s.app->engine().Get<engine::Physics2D>().world();
  std::vector<std::unique_ptr<b2World>> raw;
  raw.push_back(std::make_unique<b2World>(ours.world().GetGravity()));
  CopyBodies(ours.world(), *raw.front(), false);
  for (std::size_t i = 0; i < ours.lanes().count(); ++i) {
    if (!oneWorld) raw.push_back(std::make_unique<b2World>(ours.world().GetGravity()));
    CopyBodies(ours.lanes().lane(i), *raw.back(), oneWorld);
  }
  std::vector<int> balls(raw.size(), 0);
  for (std::size_t w = 0; w < raw.size(); ++w) {
    for (b2Body* b = raw[w]->GetBodyList(); b; b = b->GetNext())
      balls[w] += b->GetType() == b2_dynamicBody;
  }
  {
    bench::CountedLoop counted(state);
    for (auto _ : state) {
      for (std::size_t w = 0; w < raw.size(); ++w)
        raw[w]->Step(w == 0 || balls[w] > 0 ? 1.0f / 60 : 0, 8, 3);
    }
  }
  int total = 0;
  for (int n : balls) total += n;
  state.counters["balls"] = total;
  state.counters["bricks"] = s.bricks();
  state.counters["worlds"] = static_cast<double>(raw.size());
}

void BM_LevelFrame_Raw(benchmark::State& state) {
  RawLanesFrames(state, false);
}
BENCHMARK(BM_LevelFrame_Raw)->Arg(50)->Arg(300)->Unit(benchmark::kMicrosecond);

// Every ball in one world with the board: what the lanes save against Box2D alone.
void BM_LevelFrame_RawOneWorld(benchmark::State& state) {
  RawLanesFrames(state, true);
}
BENCHMARK(BM_LevelFrame_RawOneWorld)->Arg(50)->Arg(300)->Unit(benchmark::kMicrosecond);

// A shipped stage played by the bot from its start to its end on a fresh headless engine.
void BM_LevelPlayedHeadless(benchmark::State& state) {
  const int stage = static_cast<int>(state.range(0));
  std::int64_t frames = 0;
  double wall = 0;
  {
    bench::CountedLoop counted(state);
    for (auto _ : state) {
      bench::ScratchDir data("bv-level-bench-");
      engine::Log::SetEnabled(false);
      engine::App app(Options(engine::AppMode::Headless, data.path));
      std::string error;
      if (!app.Start(engine::SceneCatalog{}, error) ||
          !game::BuildLevelScene(app.engine(), stage)) {
        state.SkipWithError(
            ("stage " + std::to_string(stage) + " could not be set up " + error).c_str());
        return;
      }
      const game::LevelBotRecord r = game::PlayLevelWithBot(app.engine(), stage);
      if (r.result != "win") {
        state.SkipWithError(("the bot did not win stage " + std::to_string(stage)).c_str());
        return;
      }
      frames = r.frames;
      wall = r.wallSeconds;
      state.SetIterationTime(r.wallSeconds);
    }
  }
  state.counters["frames"] = static_cast<double>(frames);
  state.counters["game_s"] = frames / 60.0;
  state.counters["x_real_time"] = wall > 0 ? frames / 60.0 / wall : 0;
}
BENCHMARK(BM_LevelPlayedHeadless)
    ->Arg(20)
    ->Arg(150)
    ->Arg(300)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace

// The save at the start of a turn: the stage in play captured (every brick, the counters, the
// play's generator) and written with the record in one transaction. Counter entry_bytes: the
// size of the saved entry. Stage 299 holds the most bricks of the shipped stages.
void BM_KeepStageAtTurnStart(benchmark::State& state) {
  const int stage = static_cast<int>(state.range(0));
  bench::ScratchDir data("bv-level-bench-");
  engine::Log::SetEnabled(false);
  engine::App app(Options(engine::AppMode::Headless, data.path));
  std::string error;
  game::PanelGame* level = nullptr;
  if (!app.Start(engine::SceneCatalog{}, error) ||
      !(level = game::BuildLevelScene(app.engine(), stage))) {
    state.SkipWithError(
        ("stage " + std::to_string(stage) + " could not be set up " + error).c_str());
    return;
  }
  engine::Engine& engine = app.engine();
  for (int i = 0;
       i < kStartFrames && !engine.Get<engine::KeyValueStore>().KeyExists("STAGE_IN_PLAY"); ++i)
    engine.Tick();
  if (!level->controller || !level->controller->inGameStatus(game::GameState::PLAY)) {
    state.SkipWithError("the level never waited for an aim");
    return;
  }
  for (auto _ : state) level->KeepStage(game::PanelGame::Keep::TurnStart);
  const auto text = engine.Get<engine::KeyValueStore>().LoadRaw("STAGE_IN_PLAY");
  state.counters["entry_bytes"] = text ? static_cast<double>(text->size()) : 0;
  engine::Log::SetEnabled(true);
}
BENCHMARK(BM_KeepStageAtTurnStart)->Arg(1)->Arg(299)->Unit(benchmark::kMicrosecond);
