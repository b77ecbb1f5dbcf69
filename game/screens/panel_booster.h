#pragma once

#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/vec2.h"
#include "engine/tween/sequence.h"
#include "engine/ui/panel_base.h"
#include "game/level/level_screens.h"

namespace engine {
class Button;
class GameObject;
class Graphic;
class Image;
class Text;
}  // namespace engine

namespace game {

// The win-streak gauge at the three moments of a streak: a won stage raises it, a lost one
// empties it, and the start of a stage announces the booster it grants. Five segments of
// 36 degrees; the needle rests in the middle of the segment of the current level. Every
// animation runs on real time, so a slowed or stopped game does not hold it up.
class PanelBooster : public engine::PanelBase {
 public:
  static constexpr std::string_view kPanelName = "PanelBooster";
  static constexpr int kTopLevel = 5;
  static constexpr float kOutOfViewY = -50;  // world height the gauge slides in from

  // The needle's rest angle for `level` (0 for none).
  static float RestAngle(int level) {
    return level <= 0 ? 0.0f : 18.0f - 36.0f * static_cast<float>(level);
  }
  // The number of half segments the needle crosses from 0 to the rest of `level`.
  static int NeedleSteps(int level) { return level <= 0 ? 0 : 2 * level - 1; }
  // The fill of the gauge at `level`.
  static float Fill(int level);

  // The step of the panel's type; runs when the show animation has ended.
  void Init();
  // Closes at once, once the streak has reached the top level at least once. A win or a loss
  // still counts when the gauge is skipped before it has moved.
  void Skip();

  int beforeLevel = 0;
  engine::GameObject* BoosterLayout = nullptr;
  engine::Image* WheelGray = nullptr;
  engine::GameObject* arrow = nullptr;
  engine::GameObject* BoosterBg = nullptr;
  engine::GameObject* eff_booster_sweat = nullptr;
  engine::Text* TextCenter = nullptr;
  engine::Button* BtnSkip = nullptr;
  // The level icon that pops up at the end of the announcement, above the faded panel.
  engine::Image* IconShow = nullptr;

 protected:
  void OnInit() override;
  void OnOpen(const std::shared_ptr<engine::PanelData>& data) override;
  void OnShowCompleted() override;
  void OnClose() override;

 private:
  void SlideIn(void (PanelBooster::*step)());
  void RaiseStep();
  void DropStep();
  void AnnounceStep();
  void IconShowStep(int level);
  void GlowAtIcon(int level);
  void SetNeedle(float degrees);
  void SetFill(float amount);
  void NewSequence(engine::Sequence& sequence);
  void AppendFadeOut(engine::Sequence& sequence, std::function<void()> then);
  void KillTweens();

  engine::Sequence sequence_;
  engine::Sequence icon_;
  std::vector<engine::Handle<engine::GameObject>> effects_;  // effects that end with the panel
  std::vector<std::pair<engine::Graphic*, float>> alphas_;
  engine::Vec2 layoutRest_{};
  bool streakCounted_ = false;  // the raise or drop step has changed the saved level
};

}  // namespace game
