// One offscreen frame of a busy volley as a player sees it: the level's background, 132
// numbered bricks, 300 balls trailing their skin's trail effect and 200 particle quads, drawn
// by the software renderer at the default window size; the same frame while the balls fly on;
// the same frame without trails; and the draw list alone.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "bench/bench_dirs.h"
#include "bench/counted_loop.h"
#include "engine/art/sprite_library.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/fx/fx_components.h"
#include "engine/fx/particle_system.h"
#include "engine/render/render_walk.h"
#include "engine/render/renderable.h"
#include "engine/render/sdl_renderer.h"
#include "engine/res/component_registry.h"
#include "engine/res/resource_loader.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace {

// 200 small additive quads, as a burst of shards would draw.
class ParticleQuads : public engine::Renderable {
 public:
  const engine::Sprite* sprite = nullptr;
  void Draw(engine::DrawList& list) override {
    int saved = list.sortingOrder();
    list.SetSortingOrder(110);
    for (int i = 0; i < 200; ++i) {
      float x = -2.5f + (i % 20) * 0.25f, y = -3 + (i / 20) * 0.5f, s = 0.08f;
      engine::Vec2 c[4] = {{x - s, y - s}, {x - s, y + s}, {x + s, y + s}, {x + s, y - s}};
      list.AddQuad(sprite->texture, c, sprite->uv, {1, 0.9f, 0.4f, 0.8f},
                   engine::BlendMode::Additive);
    }
    list.SetSortingOrder(saved);
  }
};

void BuildScene(engine::Engine& e, bool trails = false) {
  auto& sprites = engine::SpriteLibrary::Of();
  engine::GameObject& root = e.scene().CreateObject("Canvas");
  root.AddComponent<engine::Canvas>();
  engine::GameObject& bg = e.scene().CreateObject("Background", &root);
  bg.transform().SetAnchors({0, 0}, {1, 1});
  bg.transform().SetSizeDelta({0, 0});
  bg.AddComponent<engine::Image>().SetSprite(std::string_view("bg@3x"));
  engine::GameObject& grid = e.scene().CreateObject("Wireframe", &root);
  grid.transform().SetAnchors({0, 0}, {1, 1});
  grid.transform().SetSizeDelta({0, 0});
  grid.AddComponent<engine::Image>().SetSprite(std::string_view("bg_wireframe@3x"));
  const float cell = 1080.0f / 11;
  for (int i = 0; i < 132; ++i) {
    int col = i % 11, row = i / 11;
    engine::GameObject& brick = e.scene().CreateObject("Block", &root);
    brick.transform().SetAnchoredPosition({(col - 5) * cell, 700 - row * cell});
    brick.transform().SetSizeDelta({cell * 0.94f, cell * 0.94f});
    brick.AddComponent<engine::Image>().SetSprite(
        std::string_view("brick_img_square_" + std::to_string(1 + row % 6)));
    engine::GameObject& label = e.scene().CreateObject("TxtLife", &brick);
    label.transform().SetAnchors({0, 0}, {1, 1});
    label.transform().SetSizeDelta({0, 0});
    auto& text = label.AddComponent<engine::Text>();
    text.SetFontSize(cell * 0.38f);
    text.SetText(std::to_string(1 + (i * 37) % 120));
  }
  for (int i = 0; i < 300; ++i) {
    engine::GameObject& ball = e.scene().CreateObject("Ball", &root);
    ball.transform().SetAnchoredPosition(
        {static_cast<float>(-500 + (i * 53) % 1000), static_cast<float>(-800 + (i * 97) % 900)});
    ball.transform().SetSizeDelta({36, 36});
    ball.AddComponent<engine::Image>().SetSprite(std::string_view("ball_default"));
    if (!trails) continue;
    engine::GameObject& trail = e.scene().CreateObject("Trail", &ball);
    engine::ResourceLoader::Of().Instantiate("efx_trail_green", &trail);
  }
  e.scene().CreateObject("Particles").AddComponent<ParticleQuads>().sprite =
      sprites.Get("ballmaterial");
}

// An engine drawing offscreen at the default window size; null (and the benchmark skipped)
// when there is no software renderer.
engine::Renderer* StartOffscreen(engine::Engine& e, benchmark::State& state) {
  auto owned = std::make_unique<engine::SdlRenderer>(e);
  if (!owned->CreateOffscreen(540, 960)) {
    state.SkipWithError("no offscreen renderer");
    return nullptr;
  }
  auto& renderer = e.Install<engine::Renderer>(std::move(owned));
  engine::SpriteLibrary::Of().SetTextureFactory(&renderer);
  return &renderer;
}

engine::EngineOptions BenchOptions() {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  engine::EngineOptions options;
  options.assetsDir = bench::BenchAssetsDir();
  return options;
}

// A player's frame in a big volley: the level's background and grid, 132 numbered bricks,
// 300 balls each trailing its skin's trail effect, and a burst of shards. The balls fly up
// and sideways for half a second first, so each trail is a full streak of fading particles.
void TrailedFrames(benchmark::State& state, bool trails, bool moving = false) {
  engine::Engine e(BenchOptions());
  engine::Renderer* renderer = StartOffscreen(e, state);
  if (!renderer) return;
  engine::RegisterFxComponents(e.Get<engine::ComponentRegistry>());
  BuildScene(e, trails);
  engine::GameObject& root = *e.scene().root(0);
  int frame = 0;
  auto fly = [&] {
    // Up and sideways, turning back down every second so the balls stay on the screen.
    float up = (frame++ / 60) % 2 ? -12.0f : 12.0f;
    for (std::size_t i = 0; i < root.childCount(); ++i) {
      engine::GameObject& ball = *root.child(i);
      if (ball.name() != "Ball") continue;
      auto& t = ball.transform();
      t.SetAnchoredPosition(t.anchoredPosition() + engine::Vec2{static_cast<float>(i % 7) - 3, up});
    }
    e.Tick(1 / 60.0);
  };
  while (frame < 30) fly();
  if (moving) {
    bench::CountedLoop counted(state);
    for (auto _ : state) fly();  // the tick draws the frame
  } else {
    bench::CountedLoop counted(state);
    for (auto _ : state) renderer->RenderFrame();
  }
  int particles = 0;
  for (std::size_t i = 0; i < root.childCount(); ++i) {
    if (auto* trail = root.child(i)->GetComponentInChildren<engine::ParticleSystem>()) {
      particles += trail->particleCount();
    }
  }
  state.counters["commands"] = static_cast<double>(renderer->drawList().commands().size());
  state.counters["particles"] = particles;
  engine::SpriteLibrary::Of().SetTextureFactory(nullptr);
}

void BM_RenderFrame(benchmark::State& state) {
  TrailedFrames(state, true);
}
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond);

// The balls flying on, a frame each time (its update included): what moves is drawn anew over
// what stays.
void BM_RenderFrameMoving(benchmark::State& state) {
  TrailedFrames(state, true, true);
}
BENCHMARK(BM_RenderFrameMoving)->Unit(benchmark::kMillisecond);

// The same frame without the trails: what the balls' trails cost.
void BM_RenderFrameNoTrails(benchmark::State& state) {
  TrailedFrames(state, false);
}
BENCHMARK(BM_RenderFrameNoTrails)->Unit(benchmark::kMillisecond);

void BM_BuildDrawList(benchmark::State& state) {
  engine::Engine e(BenchOptions());
  if (!StartOffscreen(e, state)) return;
  BuildScene(e);
  e.TickFrames(2);
  engine::DrawList list;
  {
    bench::CountedLoop counted(state);
    for (auto _ : state) engine::BuildDrawList(e.scene(), list);
  }
  engine::SpriteLibrary::Of().SetTextureFactory(nullptr);
}
BENCHMARK(BM_BuildDrawList)->Unit(benchmark::kMillisecond);

}  // namespace
