#pragma once

#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "game/data/prop.h"
#include "game/data/template_table.h"

namespace engine {
class Button;
class Graphic;
class GameObject;
class Text;
}  // namespace engine

namespace game {

struct ItemTemplate;

// The view of one prop button of the bottom bar: the player's stock of the prop ("x 3"), or
// its diamond price with the diamond icon when the stock is empty. Widgets, found below the
// button: ImgCoin (diamond icon), TxtAim (stock or price). The Button on the same object
// takes the presses.
class BtnBottom : public engine::Component {
 public:
  Prop id = Prop::ADDBALL;  // ADDBALL, REMOVE or QUAKE, set in the layout

  // The item table and this prop's row (key: the prop's number, "5", "3" or "4").
  void InitData();
  // Shows the stock, or the price when the player holds none.
  void UpDateUI();
  // The button stops / starts taking presses.
  void DisableButton();
  void AbleButton();
  // Whether the button accepts presses.
  bool isAble() const;

  const TemplateTable<ItemTemplate>* dicItems = nullptr;
  const ItemTemplate* item = nullptr;

  void Start() override;

 private:
  void FindWidgets();
  void SetInteractable(bool on);

  engine::GameObject* ImgCoin = nullptr;
  engine::Text* TxtAim = nullptr;
  bool widgetsFound_ = false;
  static constexpr float kSpentAlpha = 0.4f;
  std::vector<std::pair<engine::Handle<engine::Graphic>, float>> spentAlphas_;  // while spent
};

}  // namespace game
