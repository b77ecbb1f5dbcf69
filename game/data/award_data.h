#pragma once

#include <string_view>

#include "game/data/g_enum_award.h"
#include "game/data/template_records.h"

namespace game {

// One reward to grant or show: an item table row and an amount.
//
// The Init forms that take a key look the row up in the running TemplateManager; a key the
// item table does not hold is a data error: it is logged and the record keeps an empty row
// (IsValid() false), which callers treat as nothing to grant.
struct AwardData {
  ItemTemplate itemTemplate;
  int count = 0;

  static AwardData Init(const ItemTemplate& itemTemplate, int count);
  static AwardData Init(std::string_view itemKey, int count);
  static AwardData Init(int itemId, int count);
  static AwardData Init(GEnumAward award, int count);

  bool IsValid() const { return !itemTemplate.id.empty(); }
};

}  // namespace game
