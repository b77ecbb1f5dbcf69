/*
 * Shows the result of a stage and leads on from it. OnInit records the layout's positions, alphas
 * and picture; OnOpen puts them back and slides the side buttons in; OnShow then works out the
 * stage number and fills in the win or loss side, the chest and the score. That order matters,
 * because `level` feeds the caption, the best score and the choice of chests, and the loss side
 * changes what the reset restored. The buttons open further panels, or close this one and move on.
 */
#include "game/screens/panel_game_over.h"
#include "game/analytics/analyic_logic.h"

#include <algorithm>
#include <string>

#include "engine/audio/sound_player.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/rect_transform.h"
#include "engine/core/scene.h"
#include "engine/events/event_bus.h"
#include "engine/fx/skeleton_graphic.h"
#include "engine/render/texture.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/image_tweens.h"
#include "engine/ui/panel_manager.h"
#include "engine/ui/text.h"
#include "game/board/particle_manager.h"
#include "game/data/g_language.h"
#include "game/data/save_manager.h"
#include "game/data/template_manager.h"
#include "game/data/text_utils.h"
#include "game/level/level_events.h"
#include "game/screens/end_widgets.h"
#include "game/screens/level_screen_link.h"
#include "game/screens/panel_home.h"
#include "game/screens/panel_lucky_draw.h"
#include "game/screens/panel_pop_award.h"
#include "game/screens/panel_pop_slot.h"
#include "game/screens/stage_caption.h"

namespace game {

using end_widgets::Find;
using end_widgets::SetActive;

void PanelGameOver::OnInit() {
  DataAs<PanelGameOverData>();
  // OnShow leaves just one of the two active, BtnNext after a win and BtnRestart after a loss.
  SetFirstFocus({"BtnNext", "BtnRestart"});
  engine::GameObject& body = gameObject();
  TxtStage = Find<engine::Text>(body, "TxtStage");
  StarsGroup = body.Find("StarsGroup");
  ImgResult = Find<engine::Image>(body, "ImgResult");
  BtnNext = Find<engine::Button>(body, "BtnNext");
  BtnRestart = Find<engine::Button>(body, "BtnRestart");
  BtnHome = Find<engine::Button>(body, "BtnHome");
  BtnLuckyDraw = Find<engine::Button>(body, "BtnLuckyDraw");
  BtnSlot = Find<engine::Button>(body, "BtnSlot");
  // Both rests are read before the first slide moves the buttons; SlideIn() and CloseUpChestRow()
  // measure from them.
  if (BtnLuckyDraw) luckyDrawRest_ = BtnLuckyDraw->gameObject().transform().localPosition();
  if (BtnSlot) slotRest_ = BtnSlot->gameObject().transform().localPosition();
  SpineBox = body.Find("SpineBox");
  TextBox = Find<engine::Text>(body, "TextBox");
  TxtResultScore = Find<engine::Text>(body, "TxtResultScore");
  TxtResultBest = Find<engine::Text>(body, "TxtResultBest");
  TxtNewBest = body.Find("TxtNewBest");
  scoreRow_ = body.Find("ScoreRow");
  if (scoreRow_) scoreRowRestY_ = scoreRow_->transform().localPosition().y;
  TxtCoin = end_widgets::AttachCoinCounter(body);
  for (std::size_t i = 0; StarsGroup && i < StarsGroup->childCount(); ++i) {
    // A star without an image is left out here, so the reset touches only what ShowStars() could
    // have faded.
    if (engine::Image* star = StarImage(i)) starAlphas_.emplace_back(star, star->alpha());
  }
  if (ImgResult) {
    resultRestY_ = ImgResult->gameObject().transform().localPosition().y;
    resultSprite_ = ImgResult->sprite() ? ImgResult->sprite()->name : std::string();
  }
  if (BtnNext) BtnNext->AddListener([this] { NextLevel(); });
  if (BtnHome)
    BtnHome->AddListener([this] {
      AnalyicLogic::logEvent(AnalyicType::click_defeat_home);
      OnBtnHome();
    });
  if (BtnLuckyDraw) BtnLuckyDraw->AddListener([this] { OnBtnLuckyDraw(); });
  // slotEarned_ is read at the click, not now: the listener is added once, while OnShow sets the
  // flag for each result.
  if (BtnSlot) BtnSlot->AddListener([this] { OnBtnSlot(slotEarned_); });
  // Restarting a lost stage is the same step: the stage counter was not raised.
  if (BtnRestart)
    BtnRestart->AddListener([this] {
      AnalyicLogic::logEvent(AnalyicType::click_defeat_restart);
      NextLevel();
    });
  if (SpineBox) {
    if (auto* button = SpineBox->GetComponent<engine::Button>())
      button->AddListener([this] { BtnOpenBox(); });
  }
}

void PanelGameOver::OnOpen(const std::shared_ptr<engine::PanelData>& /*data*/) {
  // The reset comes first because the last result may have hidden the buttons and moved the
  // picture and the score row.
  ResetLayout();
  end_widgets::WakeCoinCounter(TxtCoin);
  SlideIn(BtnLuckyDraw, luckyDrawRest_, kLuckyDrawSlideSeconds);
  SlideIn(BtnSlot, slotRest_, kSlotSlideSeconds);
}

// Starts the button to the left of its place and moves it back on real time. The rest is local but
// the shift is in world units, so the button is first put at its rest to read the world position
// there.
void PanelGameOver::SlideIn(engine::Button* button, engine::Vec2 rest, float seconds) {
  if (!button) return;
  engine::RectTransform& t = button->gameObject().transform();
  t.SetLocalPosition(rest);
  const engine::Vec2 world = t.position();
  t.SetPosition({world.x - kSlideWorldUnits, world.y});
  engine::LocalMoveTo(t, rest, seconds).SetUpdate(true);
}

void PanelGameOver::OnShow() {
  const PanelGameOverData& data = DataAs<PanelGameOverData>();
  slotEarned_ = data.GameWin;
  // A win has already raised the saved stage counter, a loss has not. With 13 saved after a win,
  // the stage just played is 12.
  level = data.GameWin ? SaveManager::GetLevel() - 1 : SaveManager::GetLevel();
  if (TxtStage) TxtStage->SetText(StageCaption(level));
  if (data.GameWin) {
    ShowWin();
  } else {
    ShowLose();
  }
  ShowBoxCaption();
  ShowScore();
}

void PanelGameOver::ShowScore() {
  const PanelGameOverData& data = DataAs<PanelGameOverData>();
  if (TxtResultScore)
    TxtResultScore->SetText(TextUtils::FormatMulitText("result_score", data.Score));
  if (TxtResultBest)
    TxtResultBest->SetText(TextUtils::FormatMulitText(
        "score_best", std::max(data.Score, SaveManager::GetBestScore(level))));
  // Stopped before the caption is hidden or scaled again, so a spring from an earlier result
  // cannot go on changing its size.
  newBest_.Kill();
  SetActive(TxtNewBest, data.NewBest);
  if (!data.NewBest || !TxtNewBest) return;
  // The caption springs out of nothing, with the star sound.
  engine::RectTransform& t = TxtNewBest->transform();
  t.SetLocalScale({0, 0});
  newBest_ =
      engine::ScaleTo(t, 1.0f, kNewBestSeconds).SetEase(engine::Ease::OutBack).SetUpdate(true);
  engine().Get<engine::SoundPlayer>().PlaySound("get_star");
}

void PanelGameOver::OnClose() {
  stars_.Kill();
  newBest_.Kill();
  // Star effects are children of the stars and would still be there at the next opening; a handle
  // whose effect is already gone is passed over.
  for (engine::Handle<engine::GameObject>& efx : starEffects_) {
    if (efx) efx->scene().Destroy(*efx);
  }
  starEffects_.clear();
}

// What a previous open (a loss, say) changed goes back to the layout's state.
void PanelGameOver::ResetLayout() {
  SetActive(StarsGroup, true);
  end_widgets::RestoreAlphas(starAlphas_);
  SetActive(BtnNext, true);
  SetActive(BtnRestart, true);
  SetActive(BtnHome, true);
  SetActive(SpineBox, true);
  SetActive(BtnLuckyDraw, true);
  SetActive(BtnSlot, true);
  if (ImgResult) {
    // The name is empty when the layout's picture had no sprite at OnInit; the picture then keeps
    // the one it has.
    if (!resultSprite_.empty()) ImgResult->SetSprite(resultSprite_);
    engine::RectTransform& t = ImgResult->gameObject().transform();
    t.SetLocalPosition({t.localPosition().x, resultRestY_});
  }
  if (scoreRow_) {
    engine::RectTransform& t = scoreRow_->transform();
    t.SetLocalPosition({t.localPosition().x, scoreRowRestY_});
  }
}

void PanelGameOver::ShowWin() {
  SetActive(BtnNext, true);
  SetActive(BtnRestart, false);
  SetActive(BtnHome, false);
  const int stars = DataAs<PanelGameOverData>().StarCount;
  // The stars are added before the animation starts, so closing the panel early does not lose
  // them.
  SaveManager::AddStar(stars);
  ShowStars(stars);
}

void PanelGameOver::ShowLose() {
  SetActive(BtnNext, false);
  // The chest, the wheel and the slot belong to a win. Hidden here, the buttons are also passed
  // over by CloseUpChestRow(), which OnShow may still reach through ShowBoxCaption().
  SetActive(SpineBox, false);
  SetActive(BtnLuckyDraw, false);
  SetActive(BtnSlot, false);
  SetActive(BtnRestart, true);
  SetActive(BtnHome, true);
  if (ImgResult) {
    ImgResult->SetSprite("pop_img_defeated");
    engine::RectTransform& t = ImgResult->gameObject().transform();
    t.SetLocalPosition({t.localPosition().x, kLossPictureY});
  }
  if (scoreRow_) {
    engine::RectTransform& t = scoreRow_->transform();
    t.SetLocalPosition({t.localPosition().x, kLossScoreRowY});
  }
}

engine::Image* PanelGameOver::StarImage(std::size_t i) const {
  // The picture is the first child of the star's object. Null covers a missing group, a missing
  // star and a star without children, so callers need a single check.
  if (!StarsGroup || i >= StarsGroup->childCount()) return nullptr;
  engine::GameObject* star = StarsGroup->child(i);
  if (star->childCount() == 0) return nullptr;
  return star->child(0)->GetComponent<engine::Image>();
}

void PanelGameOver::ShowStars(int count) {
  stars_.Kill();
  stars_ = engine::TweenManager::Of().NewSequence();
  stars_.SetUpdate(true);
  for (int i = 0; i < count; ++i) {
    engine::Image* image = StarImage(static_cast<std::size_t>(i));
    if (!image) {
      engine::Log::Warning("PanelGameOver: the layout holds no star ", i + 1);
      // The later stars are dropped too, since they would come after the gap.
      break;
    }
    engine::GameObject* star = StarsGroup->child(static_cast<std::size_t>(i));
    // Appended, so the stars come one after another: each fades out, and only then do its effect,
    // its sound and its return begin.
    stars_.Append(engine::FadeTo(*image, 0, kStarSeconds).OnComplete([this, star, image] {
      engine::GameObject* efx = ParticleManager::Instance().PlayParticle(
          "efx_add_star", star, {0, 0}, 1, layer() + 10, false);
      if (efx) {
        efx->transform().SetLocalRotation(0);
        starEffects_.push_back(efx);
      }
      // A tween of its own outside the sequence, so the next star starts fading out while this one
      // is still coming back.
      engine::FadeTo(*image, 1, kStarSeconds).SetUpdate(true);
      engine().Get<engine::SoundPlayer>().PlaySound("get_star");
    }));
  }
}

std::vector<AwardData> PanelGameOver::GetBoxRewards() const {
  std::vector<AwardData> out;
  const int claimed = SaveManager::GetBoxLevel();
  for (const ChestTemplate& chest : TemplateManager::Instance().GetChestTemplate()) {
    // Takes the chests passed since the last claim, the current stage included. With 5 claimed and
    // stage 20 played, chests at 10 and 20 are due and one at 30 is not.
    if (claimed < chest.stage && chest.stage <= level) {
      AwardData award = AwardData::Init(chest.reward, chest.count);
      if (award.IsValid()) {
        out.push_back(award);
      } else {
        engine::Log::Error("PanelGameOver: chest ", chest.id, " names item ", chest.reward,
                           ", which the item table lacks");
      }
    }
  }
  return out;
}

std::optional<ChestTemplate> PanelGameOver::GetFirstReward() const {
  const int claimed = SaveManager::GetBoxLevel();
  for (const ChestTemplate& chest : TemplateManager::Instance().GetChestTemplate()) {
    // The first match in table order is taken, so the table has to list its chests by rising stage
    // for this to be the nearest one.
    if (chest.stage > claimed && chest.stage > level) return chest;
  }
  return std::nullopt;
}

void PanelGameOver::ShowBoxCaption() {
  auto* skeleton =
      SpineBox ? SpineBox->GetComponentInChildren<engine::SkeletonGraphic>(true) : nullptr;
  boxAnimates_ = !GetBoxRewards().empty();
  // A time scale of zero freezes the chest on its pose; it moves only when there is something to
  // collect.
  if (skeleton) skeleton->timeScale = boxAnimates_ ? 1.0f : 0.0f;
  std::string caption;
  if (boxAnimates_) {
    caption = end_widgets::Text("open_remind");
  } else if (auto next = GetFirstReward()) {
    // The count is the number of stages still to go: a chest at 30 after stage 20 gives 10.
    caption = TextUtils::FormatCountText(GLanguage::open_requirement1, next->stage - level);
  } else {
    // Every chest of the table is behind the player: nothing to open or look forward to. The
    // wheel and the slot close up on the middle instead of leaving a hole between them.
    SetActive(SpineBox, false);
    CloseUpChestRow();
  }
  if (TextBox) TextBox->SetText(caption);
}

void PanelGameOver::CloseUpChestRow() {
  for (auto [button, rest] :
       {std::pair{BtnLuckyDraw, luckyDrawRest_}, std::pair{BtnSlot, slotRest_}}) {
    if (!button || !button->gameObject().activeSelf()) continue;
    engine::RectTransform& t = button->gameObject().transform();
    // The slide from OnOpen may still be running on this transform, and two tweens would pull the
    // button to different places.
    engine::TweenManager::Of().KillAll(engine::Handle<engine::Object>(&t));
    // Only x is scaled, toward the middle of the row; the height stays that of the rest.
    engine::LocalMoveTo(t, {rest.x * kClosedUpShare, rest.y}, kCloseUpSeconds).SetUpdate(true);
  }
}

void PanelGameOver::BtnOpenBox() {
  std::vector<AwardData> rewards = GetBoxRewards();
  auto data = std::make_shared<PanelPopAwardData>();
  if (!rewards.empty()) {
    AnalyicLogic::logEvent(AnalyicType::click_stage_chest);
    // Marks every chest up to this stage as claimed, so the same ones are not due again. It has to
    // follow GetBoxRewards(), which picks them by the old mark.
    SaveManager::SetBoxLevel(level);
    data->AwardDataList = std::move(rewards);
    data->canCollect = true;
    engine::PanelManager::Of().Open<PanelPopAward>(data);
    SetActive(SpineBox, false);
    return;
  }
  // Nothing is due yet, so the next chest is shown as a preview that cannot be collected, with the
  // number of stages left.
  std::optional<ChestTemplate> next = GetFirstReward();
  if (!next) return;  // nothing left to show
  AwardData award = AwardData::Init(next->reward, next->count);
  if (!award.IsValid()) return;
  AnalyicLogic::logEvent(AnalyicType::open_stage_chest);
  data->AwardDataList = {award};
  data->canCollect = false;
  data->stage = next->stage - level;
  engine::PanelManager::Of().Open<PanelPopAward>(data);
}

// Serves both the next and the restart button: the event names no stage, so the saved counter
// makes the difference. The stars are hidden before the panel starts to close.
void PanelGameOver::NextLevel() {
  SetActive(StarsGroup, false);
  Close();
  NextLevelEvent next;
  engine::EventBus::Of().Send(next);
}

void PanelGameOver::OnBtnLuckyDraw() {
  AnalyicLogic::logEvent(AnalyicType::click_lucky_draw_done);
  engine::PanelManager::Of().Open<PanelLuckyDraw>();
}

void PanelGameOver::OnBtnSlot(bool show) {
  if (!show) return;
  AnalyicLogic::logEvent(AnalyicType::click_stage_slot);
  // One spin for each result: the button stays away until ResetLayout() brings it back at the next
  // opening.
  SetActive(BtnSlot, false);
  engine::PanelManager::Of().Open<PanelPopSlot>();
}

void PanelGameOver::OnBtnHome() {
  // This panel and the level under it are both closed before home opens, so home does not come up
  // over a level still open.
  Close();
  LevelScreenLink::CloseLevel();
  engine::PanelManager::Of().Open<PanelHome>(std::make_shared<PanelHomeData>());
}

}  // namespace game
