#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/vec2.h"
#include "engine/tween/sequence.h"
#include "engine/ui/panel_base.h"
#include "game/data/award_data.h"
#include "game/data/template_records.h"
#include "game/level/level_screens.h"

namespace engine {
class Button;
class GameObject;
class Graphic;
class Image;
class SkeletonGraphic;
struct Sprite;
class Text;
}  // namespace engine

namespace game {

class BtnCoin;

// The result of a stage: on a win the stars earned, the stage chest and Next; on a loss the
// defeat picture with Restart and Home. A win also offers the prize wheel and one pull of the
// bonus slot; both buttons slide in from the left as the screen opens. Both show the run's
// score beside the stage's best, and "New best!" pops up when the run beat it.
class PanelGameOver : public engine::PanelBase {
 public:
  static constexpr std::string_view kPanelName = "PanelGameOver";
  static constexpr float kStarSeconds = 0.5f;
  static constexpr float kSlideWorldUnits = 5.0f;
  static constexpr float kLuckyDrawSlideSeconds = 0.5f;
  static constexpr float kSlotSlideSeconds = 1.0f;
  // With no chest ahead, the wheel and the slot sit this share of their distance from the middle.
  static constexpr float kClosedUpShare = 0.5f;
  static constexpr float kCloseUpSeconds = 0.4f;
  static constexpr float kNewBestSeconds = 0.4f;
  // The score row's height on a loss: under the defeat picture.
  // On a loss the defeat picture sits low enough that its glow stays off the unlit stars.
  static constexpr float kLossPictureY = -40;
  static constexpr float kLossScoreRowY = -280;

  void NextLevel();
  void OnBtnHome();
  void OnBtnLuckyDraw();
  // The slot, when `show` (the player has earned it: a won stage); the button then goes, so
  // the stage gives one pull.
  void OnBtnSlot(bool show);
  // The chests earned and not yet claimed, up to `level`, in table order.
  std::vector<AwardData> GetBoxRewards() const;
  // The first chest still ahead of the player, if any.
  std::optional<ChestTemplate> GetFirstReward() const;
  void BtnOpenBox();

  int level = 0;
  engine::Text* TxtStage = nullptr;
  engine::GameObject* StarsGroup = nullptr;
  engine::Image* ImgResult = nullptr;
  engine::Button* BtnNext = nullptr;
  engine::Button* BtnRestart = nullptr;
  engine::Button* BtnHome = nullptr;
  engine::Button* BtnLuckyDraw = nullptr;
  engine::Button* BtnSlot = nullptr;
  engine::GameObject* SpineBox = nullptr;
  engine::Text* TextBox = nullptr;
  engine::Text* TxtResultScore = nullptr;
  engine::Text* TxtResultBest = nullptr;
  engine::GameObject* TxtNewBest = nullptr;
  BtnCoin* TxtCoin = nullptr;

 protected:
  void OnInit() override;
  void OnOpen(const std::shared_ptr<engine::PanelData>& data) override;
  void OnShow() override;
  void OnClose() override;

 private:
  void ShowWin();
  void ShowLose();
  void ShowStars(int count);
  void ShowBoxCaption();
  void CloseUpChestRow();
  void ShowScore();
  void ResetLayout();
  void SlideIn(engine::Button* button, engine::Vec2 rest, float seconds);
  engine::Image* StarImage(std::size_t i) const;

  engine::Sequence stars_;
  engine::Tween newBest_;
  std::vector<engine::Handle<engine::GameObject>> starEffects_;
  // The star images' alphas as laid out (unlit: transparent), put back at every open.
  std::vector<std::pair<engine::Graphic*, float>> starAlphas_;
  float resultRestY_ = 0;
  engine::GameObject* scoreRow_ = nullptr;
  float scoreRowRestY_ = 0;
  // The picture's sprite as laid out (by name: the image keeps its own copy of a sprite).
  std::string resultSprite_;
  bool boxAnimates_ = false;
  bool slotEarned_ = false;
  engine::Vec2 luckyDrawRest_{};
  engine::Vec2 slotRest_{};
};

}  // namespace game
