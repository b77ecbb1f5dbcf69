#include <string>
#include <string_view>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/res/prefab.h"
#include "engine/res/resource_loader.h"
#include "fuzz/targets/fuzz_engine.h"
#include "fuzz/targets/fuzz_targets.h"

namespace bv_fuzz {

int LayoutLoader(const std::uint8_t* data, std::size_t size) {
  engine::Engine& e = FuzzEngine();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto prefab = engine::Prefab::Parse(text, "fuzz", "fuzz.json", error);
  if (prefab) {
    // Built and woken as the game would, then one frame: rects, physics and effects run.
    engine::GameObject& holder = e.scene().CreateObject("FuzzHolder");
    e.Get<engine::ResourceLoader>().Instantiate(*prefab, &holder, &error);
    e.Tick(1 / 60.0);
    e.scene().Destroy(holder);
  }
  EndInput(e);
  return 0;
}

}  // namespace bv_fuzz
