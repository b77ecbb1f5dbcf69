/*
 * Shows a reward's icon and count; the other Init overloads end in the one taking a sprite name,
 * which sets the widgets.
 */
#include "game/screens/cell_award.h"

#include <string>

#include "engine/art/sprite_library.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/data/template_manager.h"
#include "game/screens/end_widgets.h"

namespace game {

void CellAward::FindWidgets() {
  if (!ImgIcon) ImgIcon = end_widgets::Find<engine::Image>(gameObject(), "ImgIcon");
  if (!TextCount) TextCount = end_widgets::Find<engine::Text>(gameObject(), "TextCount");
}

void CellAward::Init(const AwardData& award) {
  Init(award.itemTemplate.itemIcon, award.count);
}

void CellAward::Init(GEnumAward award, int count) {
  const ItemTemplate* item =
      TemplateManager::Instance().GetItemTemplate().Find(static_cast<int>(award));
  // An award with no item row passes an empty name, so the cell shows its count without an icon.
  Init(item ? std::string_view(item->itemIcon) : std::string_view(), count);
}

void CellAward::Init(std::string_view sprite, int count) {
  FindWidgets();
  if (ImgIcon) {
    engine::SpriteLibrary& sprites = engine().Get<engine::SpriteLibrary>();
    // Has is asked before Get, and null clears the picture, so a cell filled again does not keep
    // its previous icon.
    ImgIcon->SetSprite(!sprite.empty() && sprites.Has(sprite) ? sprites.Get(sprite) : nullptr);
  }
  if (TextCount) TextCount->SetText("x" + std::to_string(count));
}

}  // namespace game
