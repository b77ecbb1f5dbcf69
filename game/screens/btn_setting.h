#pragma once

#include <string>
#include <string_view>

#include "engine/core/component.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine

namespace game {

// An on/off switch of the pause and settings screens: a title, and an icon that shows the
// layout's on or off sprite. Its Button is on the same object; the screen attaches the
// handler that flips it.
class BtnSetting : public engine::Component {
 public:
  bool On() const { return on_; }
  void On(bool on);
  // The title shows the localised text of `key`.
  void LocalizationText(std::string_view key);

  engine::Button* button();

  std::string OnIcon;
  std::string OffIcon;
  engine::Image* ImgIcon = nullptr;
  engine::Text* TextTitle = nullptr;

 private:
  void FindWidgets();
  bool on_ = false;
};

}  // namespace game
