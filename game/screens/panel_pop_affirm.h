#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/ui/panel_base.h"

namespace engine {
class Button;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

struct PanelPopAffirmData : engine::PanelData {
  // Replace the layout's title and question when not empty.
  std::string strTitle;
  std::string strDes;
};

// "Are you sure?" before leaving a stage; while a streak is at stake its gauge drains to
// show what would be lost. Yes closes and lets the opener go on; No only closes.
//
// Open it through Ask: the on-closed action it attaches runs the opener's step only after
// Yes, so No drops it.
class PanelPopAffirm : public engine::PanelBase {
 public:
  static constexpr std::string_view kPanelName = "PanelPopAffirm";

  // Opens the question (`data` may be null); `onYes` runs once it has closed through Yes.
  static PanelPopAffirm* Ask(std::shared_ptr<PanelPopAffirmData> data, std::function<void()> onYes);

  void OnBtnYes();
  void OnBtnNo();

  engine::GameObject* BoosterWheel = nullptr;
  engine::Image* ImgWheelGray = nullptr;
  engine::GameObject* ObjArrow = nullptr;
  engine::Text* TextTitle = nullptr;
  engine::Text* TextCenter = nullptr;

 protected:
  void OnInit() override;
  void OnOpen(const std::shared_ptr<engine::PanelData>& data) override;
  void OnShow() override;
  void OnClose() override;
  // Back answers No.
  void OnBack() override { OnBtnNo(); }

 private:
  void StopDraining();
  bool yes_ = false;
};

}  // namespace game
