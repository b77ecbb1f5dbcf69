/*
 * Keeps a switch's state and shows it through an icon and a title, both looked up when first
 * needed.
 */
#include "game/screens/btn_setting.h"

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/screens/end_widgets.h"

namespace game {

void BtnSetting::FindWidgets() {
  // Only null pointers are looked up, so a widget already set is kept and a missing one is
  // searched for again.
  if (!ImgIcon) ImgIcon = end_widgets::Find<engine::Image>(gameObject(), "ImgIcon");
  if (!TextTitle) TextTitle = end_widgets::Find<engine::Text>(gameObject(), "TextTitle");
}

engine::Button* BtnSetting::button() {
  return gameObject().GetComponent<engine::Button>();
}

void BtnSetting::On(bool on) {
  // Stored before the icon check, so On() is right even without an icon.
  on_ = on;
  FindWidgets();
  if (!ImgIcon) return;
  ImgIcon->gameObject().SetActive(true);
  ImgIcon->SetSprite(on ? OnIcon : OffIcon);
}

void BtnSetting::LocalizationText(std::string_view key) {
  FindWidgets();
  if (TextTitle) TextTitle->SetText(end_widgets::Text(key));
}

}  // namespace game
