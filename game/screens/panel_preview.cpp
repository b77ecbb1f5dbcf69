/*
 * Reads the player's current stage and draws its bricks as a grid of small images, with the
 * win-streak gauge set up beside it. Each opening stores the bricks in the panel's data, rebuilds
 * the grid from them and then refreshes the gauge. While the panel is open, timer events keep the
 * streak's remaining time up to date. The buttons lead on to the level screen, back to the home
 * screen or to the booster help.
 */
#include "game/screens/panel_preview.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/art/sprite_library.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/rect_transform.h"
#include "engine/events/event_bus.h"
#include "engine/tween/ease.h"
#include "engine/tween/transform_tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/panel_manager.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "game/board/board_manager.h"
#include "game/data/game_config.h"
#include "game/data/save_manager.h"
#include "game/data/timer_manager.h"
#include "game/screens/content_fault_notice.h"
#include "game/screens/level_screen_link.h"
#include "game/screens/panel_booster_faq.h"
#include "game/screens/panel_home.h"
#include "game/screens/stage_caption.h"

namespace game {

namespace {

// Gives null both when the object is missing and when it lacks the component, which is why the
// widgets are tested before use.
template <class T>
T* Widget(engine::GameObject& body, std::string_view name) {
  engine::GameObject* g = body.Find(name);
  return g ? g->GetComponent<T>() : nullptr;
}

constexpr const char* kCellName = "PreviewCell";

}  // namespace

void PanelPreview::OnInit() {
  DataAs<PanelPreviewData>();
  SetFirstFocus({"BtnPlay"});
  engine::GameObject& body = gameObject();
  BtnPlay = Widget<engine::Button>(body, "BtnPlay");
  BtnClose = Widget<engine::Button>(body, "BtnClose");
  BtnFAQ = Widget<engine::Button>(body, "BtnFAQ");
  TextStage = Widget<engine::Text>(body, "TextStage");
  if (engine::GameObject* timer = body.Find("TextTimer"))
    TextTimer = timer->GetComponentInChildren<engine::Text>(true);
  Scroll_View = Widget<engine::ScrollView>(body, "Scroll_View");
  BoosterLayout = body.Find("BoosterLayout");
  SingLayout = body.Find("SingLayout");
  if (engine::GameObject* cover = body.Find("WheelGray"))
    WheelGray = cover->GetComponent<engine::Image>();
  // The rest angle has to be taken before InitBooster first turns the layout, since every later
  // swing starts from it.
  if (SingLayout) needleRest_ = SingLayout->transform().localRotation();
  // The scroll view's own content is preferred; the object named Content serves only when there is
  // no scroll view or it has none.
  Content = Scroll_View && Scroll_View->content() ? Scroll_View->content() : body.Find("Content");
  if (BtnPlay) BtnPlay->AddListener([this] { OnBtnPlay(); });
  if (BtnClose) BtnClose->AddListener([this] { OnBtnClose(); });
  if (BtnFAQ) BtnFAQ->AddListener([this] { OnBtnFAQ(); });
}

void PanelPreview::OnOpen(const std::shared_ptr<engine::PanelData>& /*data*/) {
  // The countdown handler follows the panel's opens and closes, so a preview opened again
  // after a stage still shows the streak's expiry.
  if (!listeningTimers_) {
    listeningTimers_ = true;
    engine::EventBus::Of().Register<TimerEvent>(this, [this](TimerEvent& t) { TimerUpData(t); });
  }
  const int stage = SaveManager::GetLevel();
  MapReadResult read = BoardManager::Instance().ReadMap(stage);
  // A stage that cannot be read is shown as such and not offered for play.
  if (!read.ok()) {
    engine::Log::Fault(read.error->Text());
    ContentFaultNotice::ShowStage(stage);
  }
  if (BtnPlay) BtnPlay->gameObject().SetActive(read.ok());
  // CreatePreview takes its bricks from the panel's data, so the list must be moved there first.
  DataAs<PanelPreviewData>().blocks = std::move(read.blocks);
  CreatePreview();
  const bool showsBooster = stage >= GameConfig::BoosterLevel;
  if (BoosterLayout) BoosterLayout->SetActive(showsBooster);
  // The stage is named whether or not the streak gauge shows under it.
  if (TextStage) TextStage->SetText(StageCaption(stage));
  InitBooster();
}

void PanelPreview::OnClose() {
  if (!listeningTimers_) return;
  listeningTimers_ = false;
  engine::EventBus::Of().Unregister<TimerEvent>(this);
}

void PanelPreview::OnBtnPlay() {
  Close();
  engine::PanelManager::Of().Close<PanelHome>();
  LevelScreenLink::OpenLevel();
}

void PanelPreview::OnBtnClose() {
  Close();
  LevelScreenLink::CloseLevel();
  // The preview may have been opened over the home screen or after a level; only in the second
  // case does the home screen need opening.
  if (!engine::PanelManager::Of().IsOpen<PanelHome>()) {
    engine::PanelManager::Of().Open<PanelHome>();
  }
}

void PanelPreview::OnBtnFAQ() {
  engine::PanelManager::Of().Open<PanelBoosterFAQ>();
}

// A Content 1100 wide gives cells of 100 for 11 columns. CreatePreview later sets the width to 11
// such cells, so the result stays the same on the next opening.
float PanelPreview::itemWith(int columns) const {
  if (!Content || columns <= 0) return 0;
  return Content->transform().size().x / static_cast<float>(columns);
}

void PanelPreview::ClearGrid() {
  if (!Content) return;
  // The children are copied to a list first because detaching one changes the child list being
  // walked.
  std::vector<engine::GameObject*> old;
  for (std::size_t i = 0; i < Content->childCount(); ++i) old.push_back(Content->child(i));
  for (engine::GameObject* g : old) {
    g->SetActive(false);
    g->SetParent(nullptr);
    g->scene().Destroy(*g);
  }
}

void PanelPreview::CreatePreview() {
  if (!Content) return;
  ClearGrid();
  BlockList& blocks = DataAs<PanelPreviewData>().blocks;
  // The highest life must be known before any brick is drawn, as it sets the colour band of them
  // all: a highest life of 60 gives bands of 10.
  int maxLife = 0;
  int maxRow = 0;
  for (const auto& b : blocks) {
    maxLife = std::max(maxLife, b->life);
    maxRow = std::max(maxRow, b->posY);
  }
  for (const auto& b : blocks) {
    b->intervalLife = static_cast<float>(maxLife) / 6.0f;
    CreateBlock(*b);
  }
  const float cell = itemWith(kColumns);
  // With a top posY of 20 and cells of 100 the content is 2000 high. Row 20 is drawn as row 15,
  // whose upper edge is at 1600, so four rows stay free above it.
  Content->transform().SetSize({cell * kColumns, cell * static_cast<float>(maxRow)});
  if (Scroll_View) Scroll_View->SetVerticalNormalizedPosition(0);
}

void PanelPreview::CreateBlock(BlockData& block) {
  engine::GameObject& item = Content->scene().CreateObject(kCellName, Content);
  const float cell = itemWith(kColumns);
  item.transform().SetLocalScale({1, 1});
  item.transform().SetSizeDelta({cell, cell});
  engine::Image& image = item.AddComponent<engine::Image>();
  image.SetRaycastTarget(false);
  SetItemImage(block, image);
  SetItemPos(item.transform(), static_cast<float>(block.posX),
             static_cast<float>(block.posY - kRowOffset));
}

// A highest life of 50 gives a band of 8.3333, rounded to 8.333. This shifts tier limits slightly:
// 6 × 8.333 is 49.998, so life 50 falls in tier 6.
double PanelPreview::RoundBand(float band) {
  return std::nearbyint(static_cast<double>(band) * 1000.0) / 1000.0;
}

// The lower limit is exclusive and the upper one inclusive. With a band of 10, life 10 gives 0, 11
// to 20 give 1, and 60 gives 5.
int PanelPreview::ColourTier(double band, int life) {
  for (int i = 6; i >= 1; --i) {
    if (band * i < life && life <= band * (i + 1)) return i;
  }
  return 0;
}

void PanelPreview::SetItemImage(BlockData& block, engine::Image& image) {
  std::string name;
  // Type 0 adds its tier to the sprite name, such as "_3", or takes one fixed sprite when it has
  // no tier. Types 1 and 2 use brickName as it is, and other types keep an empty cell.
  if (block.blockType == 0) {
    const double band = RoundBand(block.intervalLife);
    block.intervalLife = static_cast<float>(band);
    const int tier = ColourTier(band, block.life);
    name = tier > 0 ? block.brickName + "_" + std::to_string(tier) : std::string(kNoTierSprite);
  } else if (block.blockType == 1 || block.blockType == 2) {
    name = block.brickName;
  } else {
    image.SetEnabled(false);
    return;
  }
  engine::SpriteLibrary& sprites = engine().Get<engine::SpriteLibrary>();
  image.SetSprite(sprites.Has(name) ? sprites.Get(name) : nullptr);
}

// Positions count from Content's lower left corner, and half a cell is added because the pivot is
// the centre: with cells of 100, column 2 is centred at 250.
void PanelPreview::SetItemPos(engine::RectTransform& item, float x, float y) {
  const float cell = itemWith(kColumns);
  item.SetAnchors({0, 0}, {0, 0});
  item.SetPivot({0.5f, 0.5f});
  item.SetAnchoredPosition({cell * x + cell / 2, cell * y + cell / 2});
}

void PanelPreview::InitBooster() {
  const int level = SaveManager::GetBooseterLevel();
  // The time left shows at once (the ticks only come each second), and only while the
  // streak's timer runs: a pill with nothing in it says nothing.
  const auto left = engine().Get<TimerManager>().SecondsLeft(kBoosterTimer);
  if (engine::GameObject* timer = gameObject().Find("TextTimer"))
    timer->SetActive(level > 0 && left);
  if (level > 0 && left && TextTimer) TextTimer->SetText(StreakExpiryText(*left));
  // The segments not won are covered: at streak 0 the whole gauge reads empty.
  if (WheelGray) WheelGray->SetFillAmount(0.2f * static_cast<float>(std::max(0, level)));
  if (!SingLayout) return;
  // Each open swings from the layout's rest, so a lost streak does not leave an old reading.
  SingLayout->transform().SetLocalRotation(needleRest_);
  if (level <= 0) return;
  // Each level turns the needle 36 degrees further: level 1 ends at -18 after 0.2 s, level 2 at
  // -54 after 0.6 s, level 5 at -162 after 1.8 s. The time grows in step with the angle.
  const float degrees = 18.0f - 36.0f * static_cast<float>(level);
  const float seconds = static_cast<float>(2 * level - 1) * 0.2f;
  engine::RotateTo(SingLayout->transform(), degrees, seconds)
      .SetEase(engine::Ease::OutBounce)
      .SetUpdate(true);
}

void PanelPreview::TimerUpData(TimerEvent& tick) {
  // Every timer reports through the same event, so ticks with another key are ignored.
  if (tick.key != kBoosterTimer || !TextTimer) return;
  TextTimer->SetText(StreakExpiryText(tick.timer));
}

}  // namespace game
