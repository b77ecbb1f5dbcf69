#pragma once

namespace engine {
class ComponentRegistry;
}

namespace game {

// Registers the meta-game screens' component types for layout files:
//   BtnCoin   the diamond counter; no fields (its children TxtCoin and the icon)
//   CSText    id (a text key)
//   BtnSetting  OnIcon, OffIcon (sprite names); children ImgIcon and TextTitle
//   CellAward   no fields (its children ImgIcon and TextCount)
//   BoosterWheelFill  an Image filled over half a turn: sprite, color, alpha, fillOrigin,
//   clockwise, fillAmount
void RegisterScreensComponents(engine::ComponentRegistry& registry);

}  // namespace game
