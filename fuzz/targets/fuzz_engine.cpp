/*
 * Builds one engine on first use and shares it between inputs, so state left by one input would
 * reach the next unless EndInput runs in between.
 */
#include "fuzz/targets/fuzz_engine.h"

#include <memory>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "game/app/game_setup.h"

namespace bv_fuzz {

engine::Engine& FuzzEngine() {
  static std::unique_ptr<engine::Engine> e = [] {
    // The sink is replaced before the engine is built, so messages logged during its construction
    // are dropped too.
    engine::Log::SetSink([](engine::Log::Level, std::string_view) {});
    return game::MakeContentEngine(BV_SOURCE_ASSETS);
  }();
  return *e;
}

void EndInput(engine::Engine& e) {
  e.scene().FlushDestroys();
  engine::Log::ClearFaults();
}

}  // namespace bv_fuzz
