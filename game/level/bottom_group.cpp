/*
 * Switches the bottom bar between its two groups through one flag, so that showing one hides the
 * other.
 */
#include "game/level/bottom_group.h"

#include "engine/core/game_object.h"
#include "game/level/screen_lookup.h"

namespace game {

void BottomGroup::Awake() {
  FindWidgets();
}

void BottomGroup::FindWidgets() {
  if (widgetsFound_) return;
  // Set before the search, so a widget the layout lacks is looked for once; it stays null and Show
  // skips it.
  widgetsFound_ = true;
  ButtonGroup = FindWidget(gameObject(), "ButtonGroup");
  ShootGroup = FindWidget(gameObject(), "ShootGroup");
}

void BottomGroup::Show(bool props) {
  FindWidgets();
  if (ButtonGroup) ButtonGroup->SetActive(props);
  if (ShootGroup) ShootGroup->SetActive(!props);
}

void BottomGroup::UIStatusWait() {
  Show(true);
}

void BottomGroup::UIStatusShoot() {
  Show(false);
}

}  // namespace game
