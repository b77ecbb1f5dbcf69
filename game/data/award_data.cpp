/*
 * Builds reward records from an item row or a key. The enum form calls the int form and that calls
 * the text form, so the table lookup and its error log sit in one place.
 */
#include "game/data/award_data.h"

#include <string>

#include "engine/core/log.h"
#include "game/data/template_manager.h"

namespace game {

AwardData AwardData::Init(const ItemTemplate& itemTemplate, int count) {
  return AwardData{itemTemplate, count};
}

AwardData AwardData::Init(std::string_view itemKey, int count) {
  const ItemTemplate* row = TemplateManager::Instance().GetItemTemplate().Find(itemKey);
  if (!row) {
    engine::Log::Error("AwardData: no item \"", itemKey, "\" in Template/ItemTemplate");
    return AwardData{ItemTemplate{}, count};
  }
  return AwardData{*row, count};
}

AwardData AwardData::Init(int itemId, int count) {
  // Item 12 is looked up as "12".
  return Init(std::to_string(itemId), count);
}

AwardData AwardData::Init(GEnumAward award, int count) {
  return Init(static_cast<int>(award), count);
}

}  // namespace game
