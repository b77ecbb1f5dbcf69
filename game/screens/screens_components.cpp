/*
 * Ties the component names used in layout files to functions that add the component to an object
 * and read its fields. Each of these functions returns an empty string on success, or a message
 * saying what is wrong with the fields.
 */
#include "game/screens/screens_components.h"

#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/res/component_registry.h"
#include "game/data/cs_text.h"
#include "game/screens/ball_skin_item.h"
#include "game/screens/booster_wheel_fill.h"
#include "game/screens/btn_coin.h"
#include "game/screens/btn_setting.h"
#include "game/screens/cell_award.h"
#include "game/screens/efx_skin_item.h"
#include "game/screens/img_lucky_draw.h"

namespace game {

namespace {

std::string MakeBtnCoin(engine::GameObject& object, const nlohmann::json& /*fields*/) {
  object.AddComponent<BtnCoin>();
  return {};
}

std::string MakeBtnSetting(engine::GameObject& object, const nlohmann::json& fields) {
  BtnSetting& toggle = object.AddComponent<BtnSetting>();
  // A key that is absent leaves that icon at its default. A value of another type stops the
  // reading with a message, such as "OnIcon: expected a sprite name", though the component has
  // already been added by then.
  for (const char* key : {"OnIcon", "OffIcon"}) {
    auto it = fields.find(key);
    if (it == fields.end()) continue;
    if (!it->is_string()) return std::string(key) + ": expected a sprite name";
    (std::string_view(key) == "OnIcon" ? toggle.OnIcon : toggle.OffIcon) = it->get<std::string>();
  }
  return {};
}

std::string MakeCellAward(engine::GameObject& object, const nlohmann::json& /*fields*/) {
  object.AddComponent<CellAward>();
  return {};
}

// Serves component types that take no fields; whatever the layout gives is ignored.
template <class C>
std::string Make(engine::GameObject& object, const nlohmann::json& /*fields*/) {
  object.AddComponent<C>();
  return {};
}

}  // namespace

void RegisterScreensComponents(engine::ComponentRegistry& registry) {
  registry.Register("BtnCoin", MakeBtnCoin);
  registry.Register("BtnSetting", MakeBtnSetting);
  registry.Register("CellAward", MakeCellAward);
  registry.Register("BallSkinItem", Make<BallSkinItem>);
  registry.Register("EfxSkinitem", Make<EfxSkinitem>);
  registry.Register("ImgLuckyDraw", Make<ImgLuckyDraw>);
  registry.Register("BoosterWheelFill", BoosterWheelFill::Make);
  // CSText may already have been registered elsewhere, so it is added only when absent.
  if (!registry.Has("CSText")) RegisterCSText(registry);
}

}  // namespace game
