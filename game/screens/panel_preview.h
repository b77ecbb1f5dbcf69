#pragma once

#include <string_view>

#include "engine/ui/panel_base.h"
#include "game/board/block_data.h"
#include "game/data/data_events.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class ScrollView;
class Text;
}  // namespace engine

namespace game {

struct PanelPreviewData : engine::PanelData {
  BlockList blocks;  // the bricks of the stage being previewed; filled by the preview itself
};

// Shown before every stage: a miniature of the stage's bricks in a scrollable grid, the stage
// caption (stages 1 to 4) or the win-streak gauge (from stage 5), and Play, which opens the
// level screen.
class PanelPreview : public engine::PanelBase {
 public:
  static constexpr std::string_view kPanelName = "PanelPreview";
  static constexpr int kColumns = 11;
  // Bricks of the stage file stand this many rows above the preview's bottom row.
  static constexpr int kRowOffset = 5;
  static constexpr const char* kNoTierSprite = "brick_img_square_1";
  static constexpr const char* kBoosterTimer = "BOOSTER";

  void OnBtnPlay();
  void OnBtnClose();
  void OnBtnFAQ();

  void CreatePreview();
  void CreateBlock(BlockData& block);
  void SetItemImage(BlockData& block, engine::Image& image);
  void SetItemPos(engine::RectTransform& item, float x, float y);
  // The width of Content over `columns`.
  float itemWith(int columns) const;
  void InitBooster();
  void TimerUpData(TimerEvent& tick);

  // The colour tier 1..6 of a numbered brick of `life` with band width `band`, 0 for none.
  static int ColourTier(double band, int life);
  // The band width rounded to three decimals, halves to even.
  static double RoundBand(float band);

  engine::Button* BtnPlay = nullptr;
  engine::Button* BtnClose = nullptr;
  engine::Button* BtnFAQ = nullptr;
  engine::Text* TextStage = nullptr;
  engine::GameObject* BoosterLayout = nullptr;
  engine::GameObject* SingLayout = nullptr;
  engine::Image* WheelGray = nullptr;  // covers the segments not won
  engine::Text* TextTimer = nullptr;
  engine::ScrollView* Scroll_View = nullptr;
  engine::GameObject* Content = nullptr;

 protected:
  void OnInit() override;
  void OnOpen(const std::shared_ptr<engine::PanelData>& data) override;
  void OnClose() override;

 private:
  void ClearGrid();
  bool listeningTimers_ = false;
  float needleRest_ = 0;
};

}  // namespace game
