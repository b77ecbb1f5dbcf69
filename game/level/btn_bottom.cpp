#include "game/level/btn_bottom.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text.h"
#include "game/data/save_manager.h"
#include "game/data/template_manager.h"

namespace game {

void BtnBottom::FindWidgets() {
  if (widgetsFound_) return;
  widgetsFound_ = true;
  // Only below the button itself: every prop button has its own icon and text.
  ImgCoin = gameObject().Find("ImgCoin");
  engine::GameObject* text = gameObject().Find("TxtAim");
  TxtAim = text ? text->GetComponent<engine::Text>() : nullptr;
}

void BtnBottom::Start() {
  InitData();
  UpDateUI();
}

void BtnBottom::InitData() {
  dicItems = &TemplateManager::Instance().GetItemTemplate();
  item = dicItems->Find(static_cast<int>(id));
  if (!item) {
    engine::Log::Warning("[BtnBottom] the item table has no row ", static_cast<int>(id));
  }
}

void BtnBottom::UpDateUI() {
  FindWidgets();
  const int stock = SaveManager::GetProp(id);
  if (stock >= 1) {
    if (TxtAim) TxtAim->SetText("x" + std::to_string(stock));
    if (ImgCoin) ImgCoin->SetActive(false);
    return;
  }
  if (ImgCoin) ImgCoin->SetActive(true);
  if (TxtAim) TxtAim->SetText(std::to_string(item ? item->diamondPrice : 0));
}

// A prop that a tap cannot use now (the add-ball prop once it served this turn) looks spent:
// the whole button fades to kSpentAlpha, and gets its own alphas back when it can be used.
void BtnBottom::SetInteractable(bool on) {
  if (auto* button = gameObject().GetComponent<engine::Button>()) button->SetInteractable(on);
  if (!on && spentAlphas_.empty()) {
    std::vector<engine::Graphic*> graphics;
    gameObject().GetComponentsInChildren<engine::Graphic>(graphics, true);
    for (engine::Graphic* g : graphics) {
      spentAlphas_.emplace_back(engine::Handle<engine::Graphic>(g), g->alpha());
      g->SetAlpha(g->alpha() * kSpentAlpha);
    }
  } else if (on) {
    for (auto& [graphic, alpha] : spentAlphas_) {
      if (engine::Graphic* g = graphic.Get()) g->SetAlpha(alpha);
    }
    spentAlphas_.clear();
  }
}

void BtnBottom::DisableButton() {
  SetInteractable(false);
}

void BtnBottom::AbleButton() {
  SetInteractable(true);
}

bool BtnBottom::isAble() const {
  const auto* button = gameObject().GetComponent<engine::Button>();
  return !button || button->interactable();
}

}  // namespace game
