#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/fx/fx_components.h"
#include "engine/physics/physics_components.h"
#include "engine/render/headless_renderer.h"
#include "engine/res/component_registry.h"
#include "engine/ui/ui_components.h"
#include "game/app/game_scenes.h"
#include "game/app/game_setup.h"
#include "support/engine_test.h"

namespace {

class GalleryEffectsTest : public testing_support::EngineTest {};

// The screen is 10 world units tall; a full-screen picture is the biggest a page has.
constexpr float kScreenHeight = 10;

// Each effect page shows the effect files as the game plays them: no triangle drawn on a page
// is bigger than the screen. (The skin shop's effect cell, a layout in canvas units with the
// same name as an effect, once stood in for that effect: a glow 240 world units wide that took
// the renderer minutes a frame.)
TEST_F(GalleryEffectsTest, NoEffectPageDrawsAnythingBiggerThanTheScreen) {
  const engine::SceneCatalog catalog = game::MakeSceneCatalog();
  int pages = 0;
  for (const std::string& name : catalog.Names()) {
    if (!name.starts_with("gallery-effects-")) continue;
    SCOPED_TRACE(name);
    ++pages;
    RestartEngine();
    auto r = std::make_unique<engine::HeadlessRenderer>(*engine, engine::Vec2{540, 960});
    r->SetDrawing(true);
    engine::Renderer& renderer = engine->Install<engine::Renderer>(std::move(r));
    auto& registry = engine->Get<engine::ComponentRegistry>();
    engine::RegisterUiComponents(registry);
    engine::RegisterFxComponents(registry);
    engine::RegisterPhysicsComponents(registry);
    game::SetupGameEngine(*engine);
    ASSERT_TRUE(catalog.Build(name, *engine));
    engine->TickFrames(20);
    float largest = 0;
    for (const engine::DrawCommand& c : renderer.drawList().commands()) {
      for (std::size_t i = 0; i + 2 < c.indices.size(); i += 3) {
        engine::Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
        for (std::size_t k = i; k < i + 3; ++k) {
          const engine::Vec2 p = c.vertices[c.indices[k]].position;
          lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
          hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
        }
        largest = std::max({largest, hi.x - lo.x, hi.y - lo.y});
      }
    }
    EXPECT_LE(largest, kScreenHeight * 1.01f) << "world units across";
  }
  EXPECT_GT(pages, 0);
}

}  // namespace
