#pragma once

#include <string_view>

#include "engine/core/routine.h"
#include "engine/ui/panel_base.h"
#include "game/data/template_records.h"
#include "game/screens/skin_type.h"

namespace engine {
class GameObject;
class Image;
}  // namespace engine

namespace game {

struct PanelSkinPreviewData : engine::PanelData {
  SkinType skinType = SkinType::Ball;
  BallTemplate ballParam;
  EfxTemplate efxParam;
};

// A larger view of one skin: its name, the ball (for an effect, the ball in use) with the
// break effect playing around it, and the same actions as its cell. Every action closes it.
class PanelSkinPreview : public engine::PanelBase {
 public:
  static constexpr std::string_view kPanelName = "PanelSkinPreview";
  static constexpr double kReplaySeconds = 1.5;  // the effects play again this often

  void initBall(const BallTemplate& row);
  void initEfx(const EfxTemplate& row);

  void OnBtnBuy();
  void OnBtnUse();
  // Start a trial of the previewed skin when `show` and close; nothing when not.
  void OnBtnBallTry(bool show);
  void OnBtnEfxTry(bool show);

  engine::GameObject* TxtTitle = nullptr;
  engine::Image* Ball = nullptr;
  engine::GameObject* Efx[3] = {};
  engine::GameObject* BtnBuy = nullptr;
  engine::GameObject* BtnUse = nullptr;
  engine::GameObject* BtnInUse = nullptr;
  engine::GameObject* BtnTry = nullptr;
  engine::GameObject* BtnClose = nullptr;
  engine::GameObject* LockBg = nullptr;
  engine::GameObject* Textlock = nullptr;

 protected:
  void OnInit() override;
  void OnOpen(const std::shared_ptr<engine::PanelData>& data) override;
  void OnClose() override;

 private:
  void HideActions();
  void ShowEfx(const std::string& efxName);
  void ShowState(SkinType type, int id);
  engine::Routine Replay();

  engine::RoutineId replay_ = 0;
  bool replaying_ = false;
};

}  // namespace game
