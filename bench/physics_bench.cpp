// Physics frame cost: our layer (sync, speed keeping, callbacks) against bare b2Worlds
// holding the same bodies and fixtures in the same lanes, plus fast mode and the board outline
// rebuild.

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "bench/counted_loop.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/composite_collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/physics/rigidbody2d.h"

namespace {

using engine::Vec2;

constexpr int kBricks = 132;
constexpr float kCell = 0.5f;
constexpr float kWidth = 11 * kCell;
constexpr float kHeight = 10;
constexpr float kBallRadius = 0.08f;

struct Layout {
  std::vector<Vec2> bricks;
  std::vector<Vec2> ballAt;
  std::vector<Vec2> ballVelocity;
};

// 132 bricks on random cells of the upper board and balls flying up from below it.
Layout MakeLayout(int balls, float speed) {
  std::mt19937 rng(7);
  std::vector<Vec2> cells;
  for (int row = 0; row < 15; ++row) {
    for (int col = 0; col < 11; ++col) cells.push_back({(col + 0.5f) * kCell, 2.25f + row * kCell});
  }
  std::shuffle(cells.begin(), cells.end(), rng);
  Layout l;
  l.bricks.assign(cells.begin(), cells.begin() + kBricks);
  std::uniform_real_distribution<float> x(0.2f, kWidth - 0.2f), y(0.2f, 1.8f), a(0.3f, 2.8f);
  for (int i = 0; i < balls; ++i) {
    float angle = a(rng);
    l.ballAt.push_back({x(rng), y(rng)});
    l.ballVelocity.push_back(Vec2{std::cos(angle), std::sin(angle)} * speed);
  }
  return l;
}

std::vector<Vec2> Square(float h) {
  return {{-h, -h}, {h, -h}, {h, h}, {-h, h}};
}

class CountHits : public engine::Component {
 public:
  int hits = 0;
  void OnCollisionEnter2D(const engine::Collision2D&) override { ++hits; }
  void OnTriggerEnter2D(engine::Collider2D&) override { ++hits; }
};

// The game's shape of things: walls, a board whose bricks merge into one outline and carry
// an enlarged trigger each, and bouncing balls that listen for collisions.
struct OurScene {
  std::unique_ptr<engine::Engine> engine = std::make_unique<engine::Engine>();
  engine::CompositeCollider2D* board = nullptr;
  std::vector<engine::GameObject*> bricks;

  OurScene(int balls, float speed) {
    Layout l = MakeLayout(balls, speed);
    auto& scene = engine->scene();
    auto wall = [&](Vec2 c, Vec2 s) {
      auto& o = scene.CreateObject("Wall");
      o.transform().SetPosition(c);
      o.AddComponent<engine::BoxCollider2D>().SetSize(s);
    };
    wall({-0.5f, kHeight / 2}, {1, kHeight + 2});
    wall({kWidth + 0.5f, kHeight / 2}, {1, kHeight + 2});
    wall({kWidth / 2, kHeight + 0.5f}, {kWidth + 2, 1});
    wall({kWidth / 2, -0.5f}, {kWidth + 2, 1});
    auto& boardObject = scene.CreateObject("Board");
    board = &boardObject.AddComponent<engine::CompositeCollider2D>();
    for (Vec2 at : l.bricks) {
      auto& b = scene.CreateObject("Brick", &boardObject);
      b.transform().SetPosition(at);
      auto& solid = b.AddComponent<engine::PolygonCollider2D>();
      solid.SetUsedByComposite(true);
      solid.SetPoints(Square(kCell / 2));
      auto& trigger = b.AddComponent<engine::PolygonCollider2D>();
      trigger.SetTrigger(true);
      trigger.SetPoints(Square(kCell / 1.7f));
      bricks.push_back(&b);
    }
    for (std::size_t i = 0; i < l.ballAt.size(); ++i) {
      auto& o = scene.CreateObject("Ball");
      o.transform().SetPosition(l.ballAt[i]);
      o.AddComponent<engine::CircleCollider2D>().SetRadius(kBallRadius);
      auto& rb = o.AddComponent<engine::Rigidbody2D>();
      rb.SetBouncingBall(true);
      rb.SetVelocity(l.ballVelocity[i]);
      o.AddComponent<CountHits>();
    }
    engine->Tick();
  }
};

// The same bodies and fixtures straight on Box2D: one static chain body (the same outline),
// a static sensor body per brick, four walls, dynamic balls filtered from each other. Laid
// out as ours, the balls fill the main world, then lanes of their own that each hold a copy
// of the walls and the board (see BallLanes); `oneWorld` puts every ball in the main world.
struct RawScene {
  std::vector<std::unique_ptr<b2World>> worlds;

  RawScene(int balls, float speed, const std::vector<std::vector<Vec2>>& outline,
           bool oneWorld = false) {
    Layout l = MakeLayout(balls, speed);
    const std::size_t perWorld = engine::PhysicsWorld::kBallsPerWorld;
    const std::size_t count =
        oneWorld ? 1
                 : std::min<std::size_t>(
                       1 + engine::PhysicsWorld::kBallLanes,
                       std::max<std::size_t>(1, (l.ballAt.size() + perWorld - 1) / perWorld));
    for (std::size_t w = 0; w < count; ++w) {
      worlds.push_back(std::make_unique<b2World>(b2Vec2(0, 0)));
      AddStatics(*worlds.back(), l, outline);
    }
    for (std::size_t i = 0; i < l.ballAt.size(); ++i)
      AddBall(*worlds[std::min(i / perWorld, count - 1)], l.ballAt[i], l.ballVelocity[i]);
  }

  void Step() {
    for (auto& w : worlds) w->Step(1.0f / 60, 8, 3);
  }

  static void AddStatics(b2World& world, const Layout& l,
                         const std::vector<std::vector<Vec2>>& outline) {
    auto wall = [&](Vec2 c, Vec2 s) {
      b2BodyDef def;
      def.position.Set(c.x, c.y);
      b2PolygonShape box;
      box.SetAsBox(s.x / 2, s.y / 2);
      world.CreateBody(&def)->CreateFixture(&box, 0);
    };
    wall({-0.5f, kHeight / 2}, {1, kHeight + 2});
    wall({kWidth + 0.5f, kHeight / 2}, {1, kHeight + 2});
    wall({kWidth / 2, kHeight + 0.5f}, {kWidth + 2, 1});
    wall({kWidth / 2, -0.5f}, {kWidth + 2, 1});
    b2BodyDef boardDef;
    b2Body* board = world.CreateBody(&boardDef);
    for (const auto& loop : outline) {
      std::vector<b2Vec2> v;
      for (Vec2 p : loop) v.emplace_back(p.x, p.y);
      b2ChainShape chain;
      chain.CreateLoop(v.data(), static_cast<int32>(v.size()));
      board->CreateFixture(&chain, 0);
    }
    for (Vec2 at : l.bricks) {
      b2BodyDef def;
      def.position.Set(at.x, at.y);
      b2PolygonShape box;
      box.SetAsBox(kCell / 1.7f, kCell / 1.7f);
      b2FixtureDef f;
      f.shape = &box;
      f.isSensor = true;
      world.CreateBody(&def)->CreateFixture(&f);
    }
  }

  static void AddBall(b2World& world, Vec2 at, Vec2 velocity) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.fixedRotation = true;
    def.allowSleep = false;
    def.position.Set(at.x, at.y);
    def.linearVelocity.Set(velocity.x, velocity.y);
    b2CircleShape circle;
    circle.m_radius = kBallRadius;
    b2FixtureDef f;
    f.shape = &circle;
    f.density = 1;
    f.friction = 0;
    f.restitution = 1;
    f.restitutionThreshold = 0;
    f.filter.categoryBits = engine::kLayerBall;
    f.filter.maskBits = static_cast<uint16>(~engine::kLayerBall);
    world.CreateBody(&def)->CreateFixture(&f);
  }
};

std::vector<std::vector<Vec2>> BoardOutline() {
  OurScene ours(0, 10);
  return ours.board->outline();
}

void BM_PhysicsFrame(benchmark::State& state) {
  OurScene s(static_cast<int>(state.range(0)), 10);
  {
    bench::CountedLoop counted(state);
    for (auto _ : state) s.engine->Tick();
  }
}
BENCHMARK(BM_PhysicsFrame)->Arg(50)->Arg(150)->Arg(300)->Unit(benchmark::kMicrosecond);

void BM_PhysicsFrame_Raw(benchmark::State& state) {
  RawScene s(static_cast<int>(state.range(0)), 10, BoardOutline());
  {
    bench::CountedLoop counted(state);
    for (auto _ : state) s.Step();
  }
  state.counters["worlds"] = static_cast<double>(s.worlds.size());
}
BENCHMARK(BM_PhysicsFrame_Raw)->Arg(50)->Arg(150)->Arg(300)->Unit(benchmark::kMicrosecond);

void BM_PhysicsFrame_RawOneWorld(benchmark::State& state) {
  RawScene s(static_cast<int>(state.range(0)), 10, BoardOutline(), true);
  {
    bench::CountedLoop counted(state);
    for (auto _ : state) s.Step();
  }
}
BENCHMARK(BM_PhysicsFrame_RawOneWorld)->Arg(50)->Arg(150)->Arg(300)->Unit(benchmark::kMicrosecond);

// Fast mode: time scale 2 runs two fixed steps a frame. A volley keeps its launch speed 10
// there; only a ball the unsticking rule turns (flying along an axis) is set to 20.
void BM_PhysicsFastFrame(benchmark::State& state) {
  OurScene s(static_cast<int>(state.range(0)), 10);
  s.engine->time().SetTimeScale(2);
  {
    bench::CountedLoop counted(state);
    for (auto _ : state) s.engine->Tick();
  }
}
BENCHMARK(BM_PhysicsFastFrame)->Arg(300)->Unit(benchmark::kMicrosecond);

void BM_PhysicsFastFrame_Raw(benchmark::State& state) {
  RawScene s(static_cast<int>(state.range(0)), 10, BoardOutline());
  {
    bench::CountedLoop counted(state);
    for (auto _ : state) {
      s.Step();
      s.Step();
    }
  }
}
BENCHMARK(BM_PhysicsFastFrame_Raw)->Arg(300)->Unit(benchmark::kMicrosecond);

// The far worst case of fast mode: every ball turned to speed 20, four times the normal
// flight per frame. The physics engine's own cost grows faster than the speed here (its
// broad phase boxes stretch with the step's travel and overlap many more neighbours).
void BM_PhysicsFastFrameAllAt20(benchmark::State& state) {
  OurScene s(static_cast<int>(state.range(0)), 20);
  s.engine->time().SetTimeScale(2);
  {
    bench::CountedLoop counted(state);
    for (auto _ : state) s.engine->Tick();
  }
}
BENCHMARK(BM_PhysicsFastFrameAllAt20)->Arg(300)->Unit(benchmark::kMicrosecond);

// One brick breaks (goes back to the pool) or comes back: the outline of 132 bricks is
// merged again.
void BM_OutlineRebuild(benchmark::State& state) {
  OurScene s(0, 10);
  auto& world = s.engine->Get<engine::Physics2D>().world();
  engine::GameObject* brick = s.bricks[kBricks / 2];
  for (auto _ : state) {
    brick->SetActive(!brick->activeSelf());
    world.RebuildDirtyComposites();
    // A frame's step flushes the broad phases' move buffers; without it they would grow
    // with every rebuild and slow the next one down.
    state.PauseTiming();
    world.Step(0);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OutlineRebuild)->Unit(benchmark::kMicrosecond);

}  // namespace
