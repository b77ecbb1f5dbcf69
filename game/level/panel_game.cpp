/*
 * Runs the level screen: it finds the widgets by name, starts or resumes a stage, and shows score,
 * stars, grades and markers. OnInit wires up the controller and the buttons; OnOpen starts the
 * InitGame routine, which sizes the board and then takes either the saved stage or a fresh map.
 * The controller holds the score and the game state, and the panel reads them back for its
 * display. On both paths maxPuntuacion must be set before InitData, which derives the star marks
 * from it.
 */
#include "game/level/panel_game.h"

#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>

#include "engine/audio/sound_player.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/events/event_bus.h"
#include "engine/fx/animator.h"
#include "engine/input/keyboard.h"
#include "engine/tween/tween_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/event_records.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image_tweens.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/board/board_manager.h"
#include "game/data/game_config.h"
#include "game/data/save_manager.h"
#include "game/data/stage_in_play.h"
#include "game/data/status_manager.h"
#include "game/data/template_manager.h"
#include "game/data/text_utils.h"
#include "game/level/animator_extend.h"
#include "game/level/ball_group.h"
#include "game/level/btn_bottom.h"
#include "game/level/game_controller.h"
#include "game/level/level_events.h"
#include "game/level/stage_keeper.h"

namespace game {

PanelGame::PanelGame() {
  // The level fills the screen and takes the touches itself.
  SetHasVeil(false);
  SetShowAnimation(false);
  // Enter and Space fire, the arrows aim: the keyboard focus comes here only by Tab.
  SetHasOwnKeys(true);
}

engine::GameObject* PanelGame::widget(std::string_view name) const {
  return gameObject().Find(name);
}

// A widget that the layout lacks leaves its pointer null, which is why the methods below test each
// one before use. Only a missing GameLayout is logged here as an error, as there is then no place
// for the controller.
void PanelGame::FindWidgets() {
  auto text = [this](std::string_view name) -> engine::Text* {
    engine::GameObject* g = widget(name);
    return g ? g->GetComponent<engine::Text>() : nullptr;
  };
  GameLayout = widget("GameLayout");
  boardObject_ = widget("BoardGroup");
  engine::GameObject* slider = widget("SliderScore");
  SliderScore = slider ? slider->GetComponent<engine::Slider>() : nullptr;
  ImgStar2 = widget("ImgStar2");
  ImgStar3 = widget("ImgStar3");
  TxtScore = text("TxtScore");
  TxtBest = text("TxtBest");
  TxtStage = text("TxtStage");
  TxtGoldAim = text("TxtGoldAim");
  BtnCoin = widget("BtnCoin");
  ImgCircle = widget("ImgCircle");
  ImgCancleGroup = widget("ImgCancleGroup");
  ImgCancel = widget("ImgCancel");
  ImgCancelSelect = widget("ImgCancelSelect");
  ImgTooFlat = widget("ImgTooFlat");
  ImgDanger = widget("ImgDanger");
  ImgQuick = widget("ImgQuick");
  BallUI = widget("BallUI");
  auto prop = [this](std::string_view name) -> BtnBottom* {
    engine::GameObject* g = widget(name);
    return g ? g->GetComponent<BtnBottom>() : nullptr;
  };
  BtnPropAddBall = prop("BtnAddBall");
  BtnPropRemove = prop("BtnRemove");
  BtnPropQuake = prop("BtnQuake");
  engine::GameObject* launcher = widget("BallGroup");
  ballController = launcher ? launcher->GetComponent<BallGroup>() : nullptr;
  if (!GameLayout) engine::Log::Error("[PanelGame] the layout has no 'GameLayout'");
}

void PanelGame::OnInit() {
  DataAs<PanelGameData>();
  FindWidgets();
  _boardManager = &BoardManager::Instance();
  if (GameLayout) {
    controller = GameLayout->GetComponent<GameController>();
    // A controller already put on the object by the layout is kept; one is added only when there
    // is none. The link back lets the controller reach the panel, for instance to hide the danger
    // marker after a row is removed.
    if (!controller) controller = &GameLayout->AddComponent<GameController>();
    controller->panelGame = this;
  }
  RegisterHandlers();
  CollectGrades();
  AttachButton("BtnRecycleBall", [this] { OnBtnRecycleBall(); });
  AttachButton("BtnAddBall", [this] { OnBthAddBall(); });
  AttachButton("BtnRemove", [this] { OnBtnRemoveRow(); });
  AttachButton("BtnQuake", [this] { OnBtnEarthQuake(); });
  AttachButton("BtnPause", [this] { OnBtnPause(); });
  AttachButton("BtnGoldAim", [this] { OnBtnAim(); });
  AttachButton("BtnSkin", [this] { OnBtnSkin(); });
  RefreshGoldAimText();
  if (ImgCircle) ImgCircle->SetActive(SaveManager::GetBool(GameConfig::SKIN_CIRCLE, true));
}

void PanelGame::Update() {
  static constexpr std::pair<engine::Key, std::string_view> kButtonKeys[] = {
      {engine::Key::Digit1, "BtnGoldAim"},
      {engine::Key::Digit2, "BtnAddBall"},
      {engine::Key::Digit3, "BtnRemove"},
      {engine::Key::Digit4, "BtnQuake"},
  };
  const engine::Keyboard& keys = engine().Get<engine::Keyboard>();
  // Keys count only while this panel is on top, so a digit pressed over another panel does not
  // spend a prop behind it.
  if (keys.presses().empty() || !isOnTop()) return;
  for (const auto& [key, name] : kButtonKeys) {
    if (!keys.Pressed(key)) continue;
    engine::GameObject* g = widget(name);
    // Going through the button's own Click keeps keyboard and touch on one path, with the same
    // listeners.
    if (auto* button = g ? g->GetComponent<engine::Button>() : nullptr) button->Click();
  }
}

void PanelGame::AttachButton(std::string_view name, std::function<void()> onClick) {
  engine::GameObject* g = widget(name);
  engine::Button* button = g ? g->GetComponent<engine::Button>() : nullptr;
  if (!button) {
    engine::Log::Warning("[PanelGame] the layout has no button '", name, "'");
    return;
  }
  button->AddListener(std::move(onClick));
}

void PanelGame::CollectGrades() {
  gradeAnimator.clear();
  engine::GameObject* group = widget("GradeGroup");
  if (!group) return;
  for (std::size_t i = 0; i < group->childCount(); ++i) {
    engine::GameObject* child = group->child(i);
    engine::Animator* animator = child->GetComponent<engine::Animator>();
    // A child without an animator is stored as null, so that grade id n stays at index n - 1.
    // ShowGrade relies on this.
    gradeAnimator.push_back(animator);
    child->SetActive(false);
    if (!animator) continue;
    const int id = static_cast<int>(i) + 1;
    // The callback outlives this loop and may run after the child is gone, so it holds a handle
    // and asks it again when the animation ends.
    engine::Handle<engine::GameObject> shown(child);
    AnimatorExtend::AddOverCall(*animator,
                                AnimatorStateAction([this, id, shown](int, std::int32_t) {
                                  if (engine::GameObject* g = shown.Get()) g->SetActive(false);
                                  auto it = gradeDone_.find(id);
                                  if (it == gradeDone_.end()) return;
                                  // The action is moved out and its entry erased before it runs,
                                  // so it can show the same grade again and store a new action
                                  // without losing it.
                                  std::function<void()> done = std::move(it->second);
                                  gradeDone_.erase(it);
                                  if (done) done();
                                }));
  }
}

void PanelGame::RegisterHandlers() {
  // Both OnInit and OnOpen call this; the flag keeps the first opening from registering each
  // handler twice.
  if (handlersOn_) return;
  handlersOn_ = true;
  engine::EventBus& bus = engine::EventBus::Of();
  bus.Register<NextLevelEvent>(this, [this](NextLevelEvent&) { NextLevel(); });
  bus.Register<engine::GEventOnPanelOpen>(
      this, [this](engine::GEventOnPanelOpen&) { OnOtherPanelOpen(); });
  bus.Register<engine::GEventOnPanelClose>(
      this, [this](engine::GEventOnPanelClose&) { OnOtherPanelClose(); });
}

void PanelGame::UnregisterHandlers() {
  if (!handlersOn_) return;
  handlersOn_ = false;
  engine::EventBus& bus = engine::EventBus::Of();
  bus.Unregister<NextLevelEvent>(this);
  bus.Unregister<engine::GEventOnPanelOpen>(this);
  bus.Unregister<engine::GEventOnPanelClose>(this);
}

void PanelGame::OnOpen(const std::shared_ptr<engine::PanelData>& /*data*/) {
  DataAs<PanelGameData>();
  // Handlers go when the screen closes; a screen opened again takes them back.
  RegisterHandlers();
  RefreshCoins();  // the counter shows today's total from the first frame
  StartRoutine(InitGame());
  engine().Get<engine::SoundPlayer>().PlayMusic("bgm_gameplay");
}

void PanelGame::OnClose() {
  // The stage is left while the bus handlers are still registered; they are removed last.
  LeaveStage();
  engine().Get<engine::SoundPlayer>().PlayMusic("bgm_home");
  UnregisterHandlers();
}

// Three ways out: a resumed stage, an unreadable map, or a fresh start. A resumed stage skips
// SetMapData and StarGame, because its board comes from the saved record.
engine::Routine PanelGame::InitGame() {
  // The layout reaches its size first; the cell size is taken from it.
  co_await engine::NextFrame();
  InitMapSize();
  if (std::optional<SavedStage> saved = StageToResume()) {
    ResumeStage(*saved);
    co_return;
  }
  if (!SetMapData(SaveManager::GetLevel())) co_return;
  StarGame();
  InitData();
}

// --- level start and display --------------------------------------------------------------

void PanelGame::StarGame() {
  ++stageRun_;
  // A stage left under another panel left the board and the launcher hidden.
  volleyFrozen_ = false;
  if (boardObject_) boardObject_->SetActive(true);
  if (ballController) ballController->gameObject().SetActive(true);
  if (controller) controller->StarGame();
  InitBooster();
  // Clears a warning that the stage before may have left on screen.
  HideDanger();
}

// Returns the saved stage only when it belongs to the current level and StageKeeper finds no
// problem in it. A faulty record is set aside with the reason, and the level then starts afresh.
// The caller gets its own copy, independent of the record held by StatusManager.
std::optional<SavedStage> PanelGame::StageToResume() {
  StatusManager& status = SaveManager::Status();
  const std::optional<SavedStage>& saved = status.StageInPlay();
  if (!saved || saved->stage != SaveManager::GetLevel()) return std::nullopt;
  if (std::string problem = StageKeeper::Problem(*saved); !problem.empty()) {
    status.KeepStageAside(problem);
    return std::nullopt;
  }
  return saved;
}

void PanelGame::ResumeStage(const SavedStage& saved) {
  ++stageRun_;
  volleyFrozen_ = false;
  if (boardObject_) boardObject_->SetActive(true);
  if (ballController) ballController->gameObject().SetActive(true);
  // Leaving mid-stage loses the win streak, however the game ended.
  SaveManager::ClearBooseterLevel();
  StatusManager& status = SaveManager::Status();
  status.StageResumed();
  status.tryBallSkin = saved.tryBallSkin;
  status.tryEfxSkin = saved.tryEfxSkin;
  maxPuntuacion = saved.starBricks;
  // InitData needs the brick count from the line above. It also empties the slider and hides both
  // stars, as ResetScoreDisplay zeroes the score, so the saved score and stars can only be put
  // back after these calls.
  InitData();
  if (controller) controller->ResumeGame(saved);
  ResetScoreDisplay();
  if (TxtScore) TxtScore->SetText(std::to_string(saved.score));
  if (SliderScore && puntosEstrella[1] > 0)
    SliderScore->SetValue(static_cast<float>(saved.score) / static_cast<float>(puntosEstrella[1]));
  if (saved.starCount >= 2) ShowStar(ImgStar2);
  if (saved.starCount >= 3) ShowStar(ImgStar3);
  SplashShoot = saved.splashShown;
  if (saved.dangerShown) {
    ShowDanger();
  } else {
    HideDanger();
  }
  engine::Log::Info("[PanelGame] stage ", saved.stage, " resumed at the start of turn ",
                    saved.turn + 1);
  // Comes last, so that the capture sees the restored score, stars and flags.
  KeepStage(Keep::Resumed);
}

// Records the stage only while the controller waits for a shot, so a volley in flight is never
// captured. Nothing is kept either before the save state has loaded successfully.
void PanelGame::KeepStage(Keep why) {
  if (!controller || !controller->inGameStatus(GameState::PLAY)) return;
  StatusManager& status = SaveManager::Status();
  if (!status.InitSuccess()) return;
  const SavedStage saved = StageKeeper::Capture(*this);
  const std::string digest = StageKeeper::Digest(status.SetStageInPlay(saved));
  // A keep after a prop updates the stage in play but ends here, without the SaveData call, the
  // log line or the event.
  if (why == Keep::Prop) return;
  status.SaveData();
  engine::Log::Info("[PanelGame] stage ", saved.stage, " kept at the start of turn ",
                    saved.turn + 1, why == Keep::Resumed ? " (resumed)" : "", ", digest ", digest);
  engine::EventBus::Of().Send(
      StageKeptEvent{saved.stage, saved.turn, why == Keep::Resumed, digest});
}

void PanelGame::EndKeptStage() {
  StatusManager& status = SaveManager::Status();
  if (status.InitSuccess()) status.EndStageInPlay();
}

void PanelGame::InitMapSize() {
  if (!GameLayout) return;
  engine::RectTransform& rect = GameLayout->transform();
  const float width = rect.size().x;
  // Makes the cells square: width / kColumns is the side of one cell, and the height is kRows of
  // them.
  rect.SetSize({width, kRows * (width / kColumns)});
}

// The argument is not used; the level comes from SaveManager. On false the controller's bricks and
// maxPuntuacion are left as they were, and InitGame stops.
bool PanelGame::SetMapData(int /*level*/) {
  const int stage = SaveManager::GetLevel();
  MapReadResult read = _boardManager ? _boardManager->ReadMap(stage) : MapReadResult{};
  if (!read.ok()) {
    // A board with nothing to break never ends: the stage is not started at all.
    engine::Log::Fault(read.error->Text());
    engine::EventBus::Of().Send(StageUnreadableEvent{stage, read.error->Text()});
    return false;
  }
  if (controller) controller->SetBlocks(read.blocks);
  maxPuntuacion = 0;
  // Only bricks in rows 0 to 11 count towards the star marks; one with posY 12 adds nothing.
  for (const std::shared_ptr<BlockData>& b : read.blocks) maxPuntuacion += b->posY < 12 ? 1 : 0;
  return true;
}

// Returns the scores for the second and third star. For n = 10 the sum 1 + 2 + ... + 10 is 55,
// times 0.3 and 10 gives 165, so the marks are 115 (70 percent, cut to a whole number) and 165.
// The sum is formed in long long because n * (n + 1) could overflow an int.
std::array<int, 2> PanelGame::StarMarks(int n) {
  const long long t = static_cast<long long>(n) * (n + 1) / 2;
  const float x = static_cast<float>(t) * 0.3f * 10.0f;
  return {static_cast<int>(x * 0.7f), static_cast<int>(x)};
}

void PanelGame::InitData() {
  if (SliderScore) SliderScore->SetValue(0);
  puntosEstrella = StarMarks(maxPuntuacion);
  if (ImgStar2) ImgStar2->SetActive(false);
  if (ImgStar3) ImgStar3->SetActive(false);
  RefreshPropButtons();
}

void PanelGame::ResetScoreDisplay() {
  // Running tweens are stopped first; otherwise their next step would write the old stage's values
  // over the zeros.
  scoreTween_.Kill();
  sliderTween_.Kill();
  if (SliderScore) SliderScore->SetValue(0);
  if (TxtScore) TxtScore->SetText("0");
  if (TxtStage)
    TxtStage->SetText(TextUtils::FormatMulitText("common_stage", SaveManager::GetLevel()));
  if (TxtBest) {
    const int best = SaveManager::GetBestScore(SaveManager::GetLevel());
    // A stage without a best score hides the label instead of showing 0.
    TxtBest->gameObject().SetActive(best > 0);
    TxtBest->SetText(TextUtils::FormatMulitText("score_best", best));
  }
}

void PanelGame::UpDateSlider() {
  if (!controller) return;
  // The count starts from the number on screen, so a tween cut short at 80 goes on from 80 instead
  // of jumping. Text that does not begin with a number is read as 0.
  const int shown = TxtScore ? std::atoi(TxtScore->text().c_str()) : 0;
  const float s = controller->GetScore();
  engine::TweenManager& tweens = engine::TweenManager::Of();
  scoreTween_.Kill();
  engine::Handle<engine::Text> text(TxtScore);
  scoreTween_ = tweens.Int(shown, static_cast<int>(s), kScoreSeconds, [text](int v) {
    if (engine::Text* t = text.Get()) t->SetText(std::to_string(v));
  });
  if (SliderScore) {
    sliderTween_.Kill();
    engine::Handle<engine::Slider> slider(SliderScore);
    // The bar is full at the third-star mark: 120 points against 165 gives about 0.73. A mark of 0
    // shows a full bar and avoids the division.
    const float target = puntosEstrella[1] > 0 ? s / static_cast<float>(puntosEstrella[1]) : 1.0f;
    sliderTween_ = tweens.To(
        engine::Handle<engine::Object>(SliderScore),
        [slider] { return slider ? slider->value() : 0.0f; },
        [slider](float v) {
          if (engine::Slider* sl = slider.Get()) sl->SetValue(v);
        },
        target, kScoreSeconds);
  }
  // With marks 115 and 165, a score of 120 shows the second star. The test uses the controller's
  // real score, so the star can appear before the rolling number gets there.
  if (puntosEstrella[0] <= s && s <= puntosEstrella[1] && ImgStar2 && !ImgStar2->activeSelf()) {
    ShowStar(ImgStar2);
    controller->StarCount = 2;
    return;
  }
  if (s >= puntosEstrella[1] && ImgStar3 && !ImgStar3->activeSelf()) {
    // A score that jumps from 100 to 170 skips the branch above, so the second star is shown here
    // too. ShowStar ignores one that is already visible.
    ShowStar(ImgStar2);
    ShowStar(ImgStar3);
    controller->StarCount = 3;
  }
}

void PanelGame::ShowStar(engine::GameObject* star) {
  if (!star || star->activeSelf()) return;
  star->SetActive(true);
}

int PanelGame::BreakWorth() const {
  return controller ? controller->ScoreInterval : 0;
}

void PanelGame::AddBreakScore() {
  if (controller) controller->AddScore();
}

engine::Vec2 PanelGame::BallCounterPosition() const {
  return BallUI ? BallUI->transform().position() : transform().position();
}

// --- grades -------------------------------------------------------------------------------

int PanelGame::GradeFor(int shootTimes, bool won, int breakNum,
                        const TemplateTable<GradeTemplate>& grades) {
  // A win with at most one shot takes grade 7, whatever the break count. Otherwise the last
  // matching row in table order decides, so the rows must run from low to high for the best grade
  // to win. The comparison is strict: a row with brickNum 10 needs 11 breaks.
  if (shootTimes <= 1 && won) return 7;
  int grade = 0;
  if (breakNum < 1) return grade;
  for (const GradeTemplate& row : grades) {
    if (row.brickNum >= 1 && row.brickNum < breakNum) grade = row.id;
  }
  return grade;
}

// Rates the turn from the controller's counters, where state NEXT counts as won. Grade 0 means
// nothing is shown.
void PanelGame::TurnGrade() {
  if (!controller) return;
  const int id = GradeFor(controller->ShootTimes, controller->inGameStatus(GameState::NEXT),
                          controller->BreakNum, TemplateManager::Instance().GetGradeTemplate());
  if (id > 0) ShowGrade(id, {});
}

void PanelGame::ShowGrade(int id, std::function<void()> action) {
  // Grade 6 is shown once as long as SplashShoot stays set. The flag is part of the saved stage,
  // so a resumed stage does not show it again.
  if (id == 6 && SplashShoot) return;
  if (id == 6) SplashShoot = true;
  const std::size_t index = static_cast<std::size_t>(id - 1);
  if (id < 1 || index >= gradeAnimator.size() || !gradeAnimator[index]) {
    engine::Log::Warning("[PanelGame] no animation for grade ", id);
    // With no animation to wait for, the action runs at once, so whatever follows the grade is not
    // held up.
    if (action) action();
    return;
  }
  engine::Animator& animator = *gradeAnimator[index];
  // Stored before the animation starts, so the end callback set up in CollectGrades finds it under
  // this id.
  gradeDone_[id] = std::move(action);
  animator.gameObject().SetActive(true);
  if (const engine::AnimatorController* c = animator.controller();
      c && !c->layers.empty() && !c->layers[0].states.empty()) {
    animator.Play(c->layers[0].states[0].name, 0, 0);
  }
}

// --- markers ------------------------------------------------------------------------------

void PanelGame::Blink(engine::GameObject* marker, engine::Tween& blink, float lowAlpha) {
  if (!marker) return;
  marker->SetActive(true);
  auto* graphic = marker->GetComponent<engine::Graphic>();
  if (!graphic) return;
  // The old tween is stopped and the alpha set back to 1, since a blink ended halfway leaves the
  // marker partly faded. The new one then swings between full and lowAlpha without end, until
  // StopBlink.
  blink.Kill();
  graphic->SetAlpha(1);
  blink = engine::FadeTo(*graphic, lowAlpha, kBlinkSeconds)
              .SetLoops(-1, engine::LoopType::Yoyo)
              .SetUpdate(true);
}

void PanelGame::StopBlink(engine::GameObject* marker, engine::Tween& blink) {
  // The tween loops forever, so it has to be killed as well as the marker hidden.
  blink.Kill();
  if (marker) marker->SetActive(false);
}

void PanelGame::ShowQuick() {
  // A state that lasts (the fast mode) pulses and stays readable; the danger warning blinks.
  Blink(ImgQuick, quickBlink_, kQuickLowAlpha);
}
void PanelGame::HideQuick() {
  StopBlink(ImgQuick, quickBlink_);
}

void PanelGame::ShowDanger() {
  // Asking for a warning that is already up leaves its blink running instead of restarting it from
  // full alpha.
  if (isDangerShown()) return;
  Blink(ImgDanger, dangerBlink_, 0);
}

void PanelGame::HideDanger() {
  StopBlink(ImgDanger, dangerBlink_);
}
bool PanelGame::isDangerShown() const {
  // The marker's active state is itself the record of the warning; there is no separate flag to
  // keep in step.
  return ImgDanger && ImgDanger->activeSelf();
}
bool PanelGame::isQuickShown() const {
  return ImgQuick && ImgQuick->activeSelf();
}

void PanelGame::ShowCancelGroup() {
  if (ImgCancleGroup) ImgCancleGroup->SetActive(true);
}
void PanelGame::HideCancelGroup() {
  if (ImgCancleGroup) ImgCancleGroup->SetActive(false);
}
void PanelGame::ShowCancel() {
  if (ImgCancel) ImgCancel->SetActive(true);
}
void PanelGame::HideCancel() {
  if (ImgCancel) ImgCancel->SetActive(false);
}
void PanelGame::ShowCancelSelect() {
  if (ImgCancelSelect) ImgCancelSelect->SetActive(true);
}
void PanelGame::HideCancelSelect() {
  if (ImgCancelSelect) ImgCancelSelect->SetActive(false);
}
void PanelGame::ShowTooFlat(bool on) {
  if (ImgTooFlat) ImgTooFlat->SetActive(on);
}

}  // namespace game
