#include "game/screens/screens_components.h"

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/res/component_registry.h"
#include "game/data/cs_text.h"
#include "game/screens/btn_coin.h"

namespace game {

namespace {

std::string MakeBtnCoin(engine::GameObject& object, const nlohmann::json& /*fields*/) {
  object.AddComponent<BtnCoin>();
  return {};
}

}  // namespace

void RegisterScreensComponents(engine::ComponentRegistry& registry) {
  registry.Register("BtnCoin", MakeBtnCoin);
  if (!registry.Has("CSText")) RegisterCSText(registry);
}

}  // namespace game
