#pragma once

#include <string_view>

#include "engine/core/component.h"
#include "game/data/award_data.h"
#include "game/data/g_enum_award.h"

namespace engine {
class Image;
class Sprite;
class Text;
}  // namespace engine

namespace game {

// One reward in the reward pop-up: its icon and "x" with its count.
class CellAward : public engine::Component {
 public:
  void Init(const AwardData& award);
  void Init(GEnumAward award, int count);
  // `sprite` names a sprite of the library; an unknown name leaves the icon empty.
  void Init(std::string_view sprite, int count);

  engine::Image* ImgIcon = nullptr;
  engine::Text* TextCount = nullptr;

 private:
  void FindWidgets();
};

}  // namespace game
