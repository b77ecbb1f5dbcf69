#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/routine.h"
#include "engine/tween/tween.h"
#include "engine/ui/panel_base.h"
#include "game/board/board_host.h"
#include "game/data/prop.h"
#include "game/level/aim_host.h"
#include "game/level/level_screens.h"

namespace engine {
class Animator;
class GameObject;
class Graphic;
class Slider;
class Text;
}  // namespace engine

namespace game {

class BallGroup;
class BoardManager;
class BtnBottom;
class GameController;
struct GradeTemplate;
struct SavedStage;
template <class T>
class TemplateTable;

// The level screen's data record (empty).
struct PanelGameData : engine::PanelData {};

// The level screen: the board with its controller, the launcher, the aim line, the bottom
// bar and the head-up display. It starts each level, shows the score with its slider and
// stars, the fast-mode marker, the danger warning, the aim line's cancel sign and the turn
// grades; sells and applies the props, switches golden aim, freezes a volley while another
// panel covers it and hands the end of a level to the booster, revive and result screens
// (through LevelScreens). It stays open across levels.
//
// Layout "panelgame"; widgets by name: GameLayout (with the GameController), BoardGroup,
// BallGroup, BallUI, SliderScore, ImgStar2, ImgStar3, TxtScore, TxtBest, BtnPause, BtnGoldAim with
// TxtGoldAim, BtnAddBall, BtnRemove, BtnQuake, BtnRecycleBall, BtnCoin, ImgCircle (optional),
// ImgCancleGroup, ImgCancel, ImgCancelSelect, ImgTooFlat, GradeGroup (one animated child per grade,
// in id order), ImgDanger, ImgQuick.
class PanelGame : public engine::PanelBase, public BoardHost, public AimHost {
 public:
  static constexpr std::string_view kPanelName = "PanelGame";
  static constexpr int kColumns = 11;
  static constexpr int kRows = 13;
  static constexpr float kScoreSeconds = 0.5f;
  static constexpr float kBlinkSeconds = 0.5f;
  static constexpr float kQuickLowAlpha = 0.45f;  // the fast-mode badge never fades out
  static constexpr double kWinResultDelay = 1.0;
  static constexpr double kReviveDelay = 0.5;
  static constexpr double kRefreshDelay = 0.3;

  PanelGame();

  GameController* controller = nullptr;
  BallGroup* ballController = nullptr;
  BoardManager* _boardManager = nullptr;
  BtnBottom* BtnPropAddBall = nullptr;
  BtnBottom* BtnPropRemove = nullptr;
  BtnBottom* BtnPropQuake = nullptr;
  std::array<int, 2> puntosEstrella{};
  int maxPuntuacion = 0;
  std::vector<engine::Animator*> gradeAnimator;
  bool SplashShoot = false;

  // The star marks for a level of `n` bricks: [0] the second star, [1] the third.
  static std::array<int, 2> StarMarks(int n);
  // The turn's grade (0: none): 7 for a level won with its first volley, else the last row of
  // `grades` whose brickNum is at least 1 and below `breakNum`.
  static int GradeFor(int shootTimes, bool won, int breakNum,
                      const TemplateTable<GradeTemplate>& grades);

  // Level start and display.
  void StarGame();
  // Why the stage in play is saved now: a new turn starts (after a volley, a revive or the
  // start booster), a prop acted while the turn waits (the prop's own save writes it), or a
  // saved stage has just been put back.
  enum class Keep { TurnStart, Prop, Resumed };
  // Saves the stage in play with the record, while the level waits for a shot; sends
  // StageKeptEvent unless `why` is Prop.
  void KeepStage(Keep why);
  // The saved stage the level resumes when it opens: the one found at start, on the stage the
  // record is on, that the game can put back. One that it cannot is kept aside (the player is
  // told) and none comes back.
  static std::optional<SavedStage> StageToResume();
  // Puts `saved` back on the board: the turn it starts, as it was. The win streak is lost
  // (the stage was left mid-way); the booster the stage had goes on.
  void ResumeStage(const SavedStage& saved);
  void InitMapSize();
  // False when the stage cannot be read: the fault is told and StageUnreadableEvent sent.
  bool SetMapData(int level);
  void InitData();
  void UpDateSlider();
  // The score slider to 0 and the score text to "0" (the controller's level start).
  void ResetScoreDisplay();
  void TurnGrade();
  void ShowGrade(int id, std::function<void()> action) override;
  void ShowQuick();
  void HideQuick();
  void ShowDanger();
  void HideDanger();
  bool isDangerShown() const;
  bool isQuickShown() const;
  // True while another panel covers a volley in flight: the balls stand still, glides and
  // firing wait, and the turn does not end until the level screen is on top again.
  bool isVolleyFrozen() const { return volleyFrozen_; }

  // AimHost: the cancel sign.
  void ShowCancelGroup() override;
  void HideCancelGroup() override;
  void ShowCancel() override;
  void HideCancel() override;
  void ShowCancelSelect() override;
  void HideCancelSelect() override;
  void ShowTooFlat(bool on) override;
  bool TakesKeys() const override { return isOnTop(); }

  // Buttons.
  void OnBtnRecycleBall();
  void OnBthAddBall();
  void OnBtnRemoveRow();
  void OnBtnEarthQuake();
  void OnBtnPause();
  // Opens the skin screen over the level (a volley stands still under it).
  void OnBtnSkin();
  void OnBtnAim();

  // The end of a level (called by the controller).
  void GameWin();
  void GameDead();
  void GameLose();
  // Reports the stage's end to analytics (the stage played, won or lost, the stars of the run)
  // and keeps the run's score as the stage's best when it is higher.
  void ReportLevelEnd(bool won);
  // What the result screen shows of the run just ended.
  std::shared_ptr<PanelGameOverData> ResultData() const;
  void ShowGameOver();
  void ShowBooster(BoosterType type, std::function<void()> action);
  void ShowBoosterWin(BoosterType type, std::function<void()> action);
  // Opens the win-streak screen for `type` at the current streak; `action` runs once it closes.
  void OpenBooster(BoosterType type, std::function<void()> action);
  void InitBooster();
  void SwitchBooster();

  // BoardHost.
  int layer() const override { return PanelBase::layer(); }
  int BreakWorth() const override;
  void AddBreakScore() override;
  void RefreshScore() override { UpDateSlider(); }
  engine::Vec2 BallCounterPosition() const override;

  engine::GameObject* widget(std::string_view name) const;

 protected:
  void OnInit() override;
  void OnOpen(const std::shared_ptr<engine::PanelData>& data) override;
  void OnClose() override;
  // Back during a stage pauses it.
  void OnBack() override { OnBtnPause(); }
  // The number keys press the bottom buttons, left to right: 1 golden aim, 2 one more ball,
  // 3 remove the lowest row, 4 the earthquake (while the level is on top).
  void Update() override;

 private:
  engine::Routine InitGame();
  void FindWidgets();
  void AttachButton(std::string_view name, std::function<void()> onClick);
  void CollectGrades();
  void RegisterHandlers();
  void UnregisterHandlers();
  void NextLevel();
  void OnOtherPanelOpen();
  void OnOtherPanelClose();
  void FreezeVolley();
  void ThawVolley();
  void RefreshPropButtons();
  void RefreshGoldAimText();
  void RefreshCoins();
  bool PropActs(Prop prop, const BtnBottom* button) const;
  void UseProp(Prop prop, BtnBottom* button, const std::function<void()>& apply);
  // The stage is left (restart, home): its volley is called off, its pending end steps are
  // dropped and it is no longer saved as in play.
  void LeaveStage();
  // The stage has ended or been left: its saved turn goes with the next save.
  static void EndKeptStage();
  bool isStageOf(int run) const;
  void Blink(engine::GameObject* marker, engine::Tween& blink, float lowAlpha);
  void StopBlink(engine::GameObject* marker, engine::Tween& blink);
  bool isOnTop() const;
  void ShowStar(engine::GameObject* star);

  engine::GameObject* GameLayout = nullptr;
  engine::GameObject* boardObject_ = nullptr;
  engine::Slider* SliderScore = nullptr;
  engine::GameObject* ImgStar2 = nullptr;
  engine::GameObject* ImgStar3 = nullptr;
  engine::Text* TxtScore = nullptr;
  engine::Text* TxtBest = nullptr;   // the stage's best so far, hidden before a first play
  engine::Text* TxtStage = nullptr;  // "Stage N" under the score bar
  engine::Text* TxtGoldAim = nullptr;
  engine::GameObject* BtnCoin = nullptr;
  engine::GameObject* ImgCircle = nullptr;
  engine::GameObject* ImgCancleGroup = nullptr;
  engine::GameObject* ImgCancel = nullptr;
  engine::GameObject* ImgCancelSelect = nullptr;
  engine::GameObject* ImgTooFlat = nullptr;
  engine::GameObject* ImgDanger = nullptr;
  engine::GameObject* ImgQuick = nullptr;
  engine::GameObject* BallUI = nullptr;
  std::map<int, std::function<void()>> gradeDone_;  // the action waiting for each grade's end
  engine::Tween quickBlink_;
  engine::Tween dangerBlink_;
  engine::Tween scoreTween_;
  engine::Tween sliderTween_;
  bool handlersOn_ = false;
  bool volleyFrozen_ = false;
  int stageRun_ = 0;         // counts the stages started and left; delayed end steps check it
  int endScore_ = 0;         // the score of the run that ended last
  bool endNewBest_ = false;  // and whether it beat the stage's earlier best
};

}  // namespace game
