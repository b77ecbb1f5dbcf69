#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/fx/fx_components.h"
#include "engine/physics/physics_components.h"
#include "engine/platform/device.h"
#include "engine/render/font_library.h"
#include "engine/render/headless_renderer.h"
#include "engine/res/component_registry.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_components.h"
#include "game/app/game_scenes.h"
#include "game/app/game_setup.h"
#include "support/engine_test.h"

namespace {

using testing_support::EngineTest;
using testing_support::TempDir;

// Half a unit of slack for the rounding of glyph sizes to whole pixels.
constexpr float kSlack = 0.5f;

std::string PathOf(const engine::GameObject& g) {
  return g.parent() ? PathOf(*g.parent()) + "/" + g.name() : g.name();
}

// Every shown text of the scene whose laid-out lines are wider or taller than its rect.
std::vector<std::string> Overflows(engine::Engine& e) {
  std::vector<engine::Text*> texts;
  for (std::size_t i = 0; i < e.scene().rootCount(); ++i)
    e.scene().root(i)->GetComponentsInChildren(texts);
  std::vector<std::string> out;
  for (engine::Text* t : texts) {
    if (t->text().empty() || t->color().a <= 0) continue;
    const engine::Vec2 need = t->preferredSize();
    const engine::Vec2 room = t->transform().rect().size();
    if (need.x <= room.x + kSlack && need.y <= room.y + kSlack) continue;
    std::ostringstream line;
    line << PathOf(t->gameObject()) << " \"" << t->PlainText() << "\" needs " << need.x << " x "
         << need.y << ", has " << room.x << " x " << room.y;
    out.push_back(line.str());
  }
  return out;
}

// The scene `name` as `--screenshot` shows it at 540 x 960, in `language`.
std::unique_ptr<engine::Engine> Render(const engine::SceneCatalog& catalog, const std::string& name,
                                       const std::string& language, const TempDir& data) {
  engine::EngineOptions options;
  options.assetsDir = EngineTest::AssetsDir();
  options.dataDir = data.path();
  options.headless = true;
  auto e = std::make_unique<engine::Engine>(options);
  auto renderer = std::make_unique<engine::HeadlessRenderer>(*e, engine::Vec2{540, 960});
  renderer->SetDrawing(false);
  e->Install<engine::Renderer>(std::move(renderer));
  auto& registry = e->Get<engine::ComponentRegistry>();
  engine::RegisterUiComponents(registry);
  engine::RegisterFxComponents(registry);
  engine::RegisterPhysicsComponents(registry);
  e->Get<engine::Device>().SetLanguageOverride(language);
  game::SetupGameEngine(*e);
  catalog.Build(name, *e);
  e->TickFrames(30);
  return e;
}

// The languages a scene is looked at in: a scene named for its language sets it itself. The
// gallery pages (names of sprites and effects, for the developer) are no screen, and the stage
// mid-volley with each skin on trial is one screen, looked at once.
std::vector<std::string> LanguagesOf(const std::string& name) {
  if (name.starts_with("gallery")) return {};
  if (name.starts_with("level-tried-") && name != "level-tried-202") return {};
  if (name.ends_with("-en")) return {"en"};
  if (name.ends_with("-zh")) return {"zh-Hans"};
  return {"en", "zh-Hans"};
}

// Every screen in both languages: no text needs more room than its rect gives.
TEST(TextFitTest, NoTextOverflowsItsRectOnAnyScreenInEitherLanguage) {
  const engine::SceneCatalog catalog = game::MakeSceneCatalog();
  for (const std::string& name : catalog.Names()) {
    for (const std::string& language : LanguagesOf(name)) {
      TempDir data;
      auto e = Render(catalog, name, language, data);
      if (!e->Get<engine::FontLibrary>().available()) GTEST_SKIP() << "no CJK font installed";
      for (const std::string& overflow : Overflows(*e))
        ADD_FAILURE() << name << " (" << language << "): " << overflow;
    }
  }
}

}  // namespace
