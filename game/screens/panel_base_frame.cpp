/*
 * Builds the shared frame inside a panel and, on request, fills its coin slot.
 */
#include "game/screens/panel_base_frame.h"

#include "engine/core/game_object.h"
#include "engine/res/resource_loader.h"

namespace game {

engine::GameObject* AttachPanelBaseFrame(engine::GameObject& panel, bool withCoin) {
  engine::ResourceLoader& loader = engine::ResourceLoader::Of();
  engine::GameObject* frame = loader.Instantiate("panelbase", &panel);
  if (!frame) return nullptr;
  // First among the siblings, so the panel's own widgets draw over the frame.
  frame->SetSiblingIndex(0);
  engine::GameObject* slot = frame->Find("TopBar/CoinSlot");
  if (withCoin && slot) loader.Instantiate("btncoin", slot);
  return frame;
}

}  // namespace game
