#include "fuzz/targets/fuzz_engine.h"

#include <memory>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/fx/fx_components.h"
#include "engine/res/component_registry.h"
#include "engine/ui/ui_components.h"
#include "game/app/game_setup.h"

namespace bv_fuzz {

engine::Engine& FuzzEngine() {
  static std::unique_ptr<engine::Engine> e = [] {
    engine::Log::SetSink([](engine::Log::Level, std::string_view) {});
    engine::EngineOptions options;
    options.assetsDir = BV_SOURCE_ASSETS;
    options.headless = true;
    auto made = std::make_unique<engine::Engine>(options);
    auto& registry = made->Get<engine::ComponentRegistry>();
    engine::RegisterUiComponents(registry);
    engine::RegisterFxComponents(registry);
    game::SetupGameEngine(*made);
    return made;
  }();
  return *e;
}

void EndInput(engine::Engine& e) {
  e.scene().FlushDestroys();
  engine::Log::ClearFaults();
}

}  // namespace bv_fuzz
