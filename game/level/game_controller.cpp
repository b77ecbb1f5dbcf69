/*
 * Runs a level as a state machine fed by events and by Update. SetBlocks must come before
 * StarGame, while ResumeGame sets the blocks itself. OnShootStartEvent turns PLAY into LAUNCHED,
 * and Update may raise that to FAST; balls are recycled as they come back, until AllBallArrived
 * runs NextTurn, which returns to PLAY and moves the board. A brick reaching the bottom row sends
 * a game-over event, which OnGameOver answers with DEAD, or with NEXT for a win. The brick records
 * are shared with the board view and changed in place.
 */
#include "game/level/game_controller.h"
#include "game/analytics/analyic_logic.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/events/event_bus.h"
#include "game/board/block.h"
#include "game/board/board_group.h"
#include "game/board/board_manager.h"
#include "game/board/logica.h"
#include "game/board/logica16.h"
#include "game/data/save_manager.h"
#include "game/data/stage_in_play.h"
#include "game/generator/brick_kind.h"
#include "game/level/ball.h"
#include "game/level/ball_group.h"
#include "game/level/bottom_group.h"
#include "game/level/bottom_land.h"
#include "game/level/btn_bottom.h"
#include "game/level/level_events.h"
#include "game/level/panel_game.h"
#include "game/level/screen_lookup.h"
#include "game/level/shoot_line.h"

namespace game {

void GameController::Awake() {
  SingletonComponent<GameController>::Awake();
  FindPartners();
}

void GameController::FindPartners() {
  engine::GameObject& self = gameObject();
  if (!boardGroup_) boardGroup_ = FindWidgetComponent<BoardGroup>(self, "BoardGroup");
  if (!ballGroup_) ballGroup_ = FindWidgetComponent<BallGroup>(self, "BallGroup");
  if (!bottomGroup_) bottomGroup_ = FindWidgetComponent<BottomGroup>(self, "BottomGroup");
  if (!bottomLand_) bottomLand_ = FindWidgetComponent<BottomLand>(self, "BottomLand");
  if (!shootLine_) shootLine_ = FindWidgetComponent<ShootLine>(self, "ShootLine");
  if (!ballUI_) ballUI_ = FindWidget(self, "BallUI");
  if (!panelGame) panelGame = FindInScreen<PanelGame>(self);
}

void GameController::Start() {
  EnsureStarted();
}

// SetBlocks, StarGame and ResumeGame call this too, since they may come before Start; the flag
// keeps the handlers from being registered twice.
void GameController::EnsureStarted() {
  if (started_) return;
  started_ = true;
  FindPartners();
  engine().time().SetTargetFrameRate(60);
  engine::EventBus& bus = engine::EventBus::Of();
  bus.Register<ShootStartEvent>(this, [this](ShootStartEvent& e) { OnShootStartEvent(e); });
  bus.Register<ShootBallEvent>(this, [this](ShootBallEvent&) { OnShootBallEvent(); });
  bus.Register<BallArrivedEvent>(this, [this](BallArrivedEvent& e) { OnBallArrivedEvent(e); });
  bus.Register<BallRecycleEvent>(this, [this](BallRecycleEvent& e) { OnBallRecycleEvent(e); });
  bus.Register<OnGameOverEvent>(this, [this](OnGameOverEvent& e) { OnGameOver(e); });
  // The event type needs its namespace here: inside the class the plain name means the member
  // function OnAddBallEvent.
  bus.Register<game::OnAddBallEvent>(this, [this](game::OnAddBallEvent& e) { OnAddBallEvent(e); });
  bus.Register<OnGameReBirthEvent>(this, [this](OnGameReBirthEvent&) { ReBirthGame(); });
  // Balls wait hidden under the launcher, the canvas that gives them their size.
  ballPool = MakeBallPool(ballGroup_ ? &ballGroup_->gameObject() : nullptr);
}

void GameController::OnDestroy() {
  // The handlers capture this object, so none may stay on the bus after it.
  engine::EventBus::Of().UnregisterAll(this);
  // The same fixed speed for whatever comes next; the level set its own.
  engine().time().SetTimeScale(1);
}

void GameController::Update() {
  if (gameState != GameState::LAUNCHED && gameState != GameState::FAST) return;
  if (VolleyFrozen()) {
    // The frames spent under another panel do not count towards fast mode.
    ++framesTurno;
    return;
  }
  CheckFastMode();
  AllBallArrived();
}

void GameController::CheckFastMode() {
  if (gameState != GameState::LAUNCHED || engine().time().timeScale() != 1) return;
  // At 60 frames a second, 350 frames are just under six seconds; a difference of 351 is the first
  // to speed the volley up.
  if (std::llabs(engine().time().frameCount() - framesTurno) > kFastFrames)
    ChangeState(GameState::FAST);
}

float GameController::itemWith(int columns) const {
  return transform().rect().width / columns;
}

// --- level start --------------------------------------------------------------------------

void GameController::SetBlocks(const BlockList& list) {
  EnsureStarted();
  for (const std::shared_ptr<BlockData>& record : *blocks) {
    // A broken brick's object may already show another brick of the pool.
    Block* b = record->block.Get();
    if (b && record->inCreated && b->blockData == record) BoardManager::Instance().RecycleBlock(*b);
  }
  blocks->assign(list.begin(), list.end());
  if (boardGroup_) boardGroup_->SetBlocks(blocks);
}

void GameController::StarGame() {
  EnsureStarted();
  // CreateMap lowers each record by one row, so it needs freshly set blocks: a second StarGame on
  // the same records would begin a row lower.
  CreateMap();
  if (ballGroup_) ballGroup_->SetInitPos();
  if (bottomGroup_) bottomGroup_->UIStatusWait();
  ChangeState(GameState::PLAY);
  BreakNum = 0;
  _BallAddNum = 0;
  ShootTimes = 0;
  _BallBaseNum = kStartBalls;
  Score = 0;
  ScoreInterval = 10;
  StarCount = 1;
  ReBirthTimes = 0;
  // Zeroed so that a delayed call still pending from ResumeGame finds no balls to add.
  resumedBallsOnTheirWay = 0;
  if (panelGame) panelGame->ResetScoreDisplay();
  if (ballGroup_) ballGroup_->SetArrivedBallUIPostion(0);
  ReSetBallUI();
  if (ballGroup_) {
    ballGroup_->DestoryAllBall();
    ballGroup_->ReSetBallUI();
  }
  if (panelGame && panelGame->BtnPropAddBall) panelGame->BtnPropAddBall->AbleButton();
  OnBoosterReset();
}

void GameController::ResumeGame(const SavedStage& saved) {
  EnsureStarted();
  BlockList list;
  for (const SavedBrick& b : saved.bricks) {
    auto record = std::make_shared<BlockData>();
// Each pair in the field list expands to one assignment from the saved brick; the type goes
// unused, and a field added to the list is copied with no change here.
#define BV_COPY_TO_RECORD(type, name) record->name = b.name;
    BV_SAVED_BRICK_RECORD_FIELDS(BV_COPY_TO_RECORD)
#undef BV_COPY_TO_RECORD
    list.push_back(std::move(record));
  }
  SetBlocks(list);
  const float band = MaxLife() / 6;
  BoardManager& manager = BoardManager::Instance();
  engine::GameObject* board = boardGroup_ ? &boardGroup_->gameObject() : nullptr;
  for (std::size_t i = 0; i < blocks->size(); ++i) {
    const std::shared_ptr<BlockData>& record = (*blocks)[i];
    record->intervalLife = band;
    // Broken bricks and those above the visible rows get no object now; MoveMap shows the latter
    // once they come down to row 11.
    if (!record->inCreated || record->isDestory || record->posY >= verNum) continue;
    Block* b = manager.ShowBlock(record, board, itemWith(kColumns));
    if (b) {
      // The list was filled from saved.bricks in order, so index i names the same brick in both.
      b->RestoreState(saved.bricks[i].lifeLeft, saved.bricks[i].isOpen);
    } else {
      engine::Log::Error("[GameController] no brick object for brick ", record->id, ": ",
                         manager.lastError());
    }
  }
  ChangeState(GameState::PLAY);
  if (bottomGroup_) bottomGroup_->UIStatusWait();
  BreakNum = 0;
  _BallArrivedNum = 0;
  ShootTimes = saved.turn;
  Score = saved.score;
  ScoreInterval = 10;
  StarCount = saved.starCount;
  ReBirthTimes = saved.reBirthTimes;
  _BallBaseNum = saved.ballBaseNum;
  _BallAddNum = saved.ballAddNum;
  if (ballGroup_) {
    ballGroup_->DestoryAllBall();
    ballGroup_->SetArrivedBallUIPostion(saved.launchX);
  }
  ReSetBallUI();
  if (panelGame && panelGame->BtnPropAddBall) {
    if (saved.addBallUsed) {
      panelGame->BtnPropAddBall->DisableButton();
    } else {
      panelGame->BtnPropAddBall->AbleButton();
    }
  }
  OnBoosterReset();
  if (saved.bounceBooster > 0 && bottomLand_) bottomLand_->StartBoosterBounce(saved.bounceBooster);
  for (int id : saved.skillBalls) SaveManager::SetSkillBall(id);
  if (!saved.skillBalls.empty()) engine::EventBus::Of().Send(OnBallSkinEvent{});
  resumedBallsOnTheirWay = saved.ballsOnTheirWay;
  if (saved.ballsOnTheirWay > 0) {
    // The glides began as the turn did; their balls come when they would have.
    DelayCall(Logica16::kSlideSeconds, [this] {
      const int balls = std::exchange(resumedBallsOnTheirWay, 0);
      if (balls > 0) engine::EventBus::Of().Send(game::OnAddBallEvent{balls});
    });
  }
  // Last: nothing above may draw from the generator the turn starts with.
  if (!engine().random().SetState(saved.random))
    engine::Log::Error("[GameController] the saved random state does not read");
}

// The highest life in the list, cut to a whole number, with broken and still hidden bricks
// included; 0 for an empty list. Callers give each record a sixth of it as intervalLife, so 90
// gives 15.
float GameController::MaxLife() const {
  int most = 0;
  for (const std::shared_ptr<BlockData>& b : *blocks)
    most = std::max(most, static_cast<int>(b->life));
  return static_cast<float>(most);
}

void GameController::CreateMap() {
  const float band = MaxLife() / 6;
  // NOTE: by index, since placing a brick can send events that end the level.
  for (std::size_t i = 0; i < blocks->size(); ++i) {
    std::shared_ptr<BlockData> record = (*blocks)[i];
    record->intervalLife = band;
    record->inCreated = false;
    record->isDestory = false;
    // A brick listed at row 12 comes to 11, the top visible row, and is shown; one listed at 13
    // stays hidden until the next move.
    record->posY -= 1;
    CreateBlock(record);
  }
}

// Brings the screen in line with a record whose row may have changed. A brick without an object
// gets one and the call ends there, before the danger and defeat tests; one already shown finishes
// its logic step, moves to its new place and is then tested.
void GameController::CreateBlock(const std::shared_ptr<BlockData>& record) {
  if (record->isDestory || record->posY >= verNum) return;
  if (!record->inCreated) {
    BoardManager& manager = BoardManager::Instance();
    engine::GameObject* board = boardGroup_ ? &boardGroup_->gameObject() : nullptr;
    if (!manager.ShowBlock(record, board, itemWith(kColumns))) {
      engine::Log::Error("[GameController] no brick object for brick ", record->id, ": ",
                         manager.lastError());
    }
    return;
  }
  Block* b = record->block.Get();
  if (b) {
    if (Logica* logic = b->BlockLogic.Get()) logic->OnFinish();
  }
  // OnFinish may break the brick or change its object, so the record is read again before the
  // move.
  if (record->isDestory) return;
  b = record->block.Get();
  if (b) {
    b->SetPos(record->posX, record->posY);
    b->MoveLocalPostion();
  }
  if (!IsCounting(*record)) return;
  // Row 0 passes both tests, row 1 only the warning. Several bricks on row 0 each send the event,
  // but GameDead ignores repeats once the state is DEAD.
  if (record->posY <= 0) OnGameDeadEvent();
  if (record->posY <= 1 && panelGame) panelGame->ShowDanger();
}

// --- board move ---------------------------------------------------------------------------

namespace {

bool IsFixed(int id) {
  const levelgen::BrickKind* kind = levelgen::FindBrickKind(id);
  return kind && kind->role == levelgen::BrickRole::Fixed;
}

}  // namespace

// True when a fixed brick stands on the board in this column at row y or lower, so a fixed brick
// on the board finds itself.
bool GameController::FixBlock(int x, int y) const {
  for (const std::shared_ptr<BlockData>& b : *blocks) {
    if (IsFixed(b->id) && OnBoard(*b) && b->posX == x && b->posY <= y) return true;
  }
  return false;
}

bool GameController::HaveNextBlock(int x, int y) const {
  for (const std::shared_ptr<BlockData>& b : *blocks) {
    if (OnBoard(*b) && b->posX == x && b->posY == y - 1) return true;
  }
  return false;
}

void GameController::MoveMap() {
  const float band = MaxLife() / 6;
  if (panelGame) panelGame->HideQuick();
  for (std::size_t i = 0; i < blocks->size(); ++i) {
    std::shared_ptr<BlockData> record = (*blocks)[i];
    record->intervalLife = band;
    // A brick stays when a fixed one holds its column and the row right beneath it is taken. With
    // a fixed brick at row 3, a brick at 4 stays, while one at 6 above an empty row 5 drops to 5.
    // A fixed brick on the board always stays. Records move in list order, so each test sees the
    // places earlier ones have just taken.
    const bool stays = FixBlock(record->posX, record->posY) &&
                       (HaveNextBlock(record->posX, record->posY) || IsFixed(record->id));
    if (!stays) record->posY -= 1;
    CreateBlock(record);
  }
}

// Only counting bricks on the board matter: the result can be true with rows still waiting above,
// or with items left.
bool GameController::AllShowBreaked() const {
  for (const std::shared_ptr<BlockData>& b : *blocks) {
    if (IsCounting(*b) && OnBoard(*b)) return false;
  }
  return true;
}

// --- the turn -----------------------------------------------------------------------------

void GameController::OnShootStartEvent(const ShootStartEvent& e) {
  if (gameState != GameState::PLAY) return;  // a shot only while the level waits for one
  ShootTimes += 1;
  // The aim in degrees from the right, to a tenth: what a player's keys or finger chose.
  const double degrees =
      std::round(std::atan2(e.direction.y, e.direction.x) * 1800 / std::numbers::pi) / 10;
  // For a shot straight up, atan2 gives pi/2, which becomes 900 tenths and so 90 degrees.
  engine::Log::Info("[GameController] shot ", ShootTimes, " with ", _BallRealNum, " balls at ",
                    degrees, " degrees");
  framesTurno = engine().time().frameCount();
  ChangeState(GameState::LAUNCHED);
  // Must be set before the balls fly: the first one back picks the launch point, and later ones
  // head for it.
  isFirstBallArrived = true;
  if (bottomGroup_) bottomGroup_->UIStatusShoot();
  DeactiveLineController();
  if (ballGroup_) ballGroup_->ShootBall(_BallRealNum, e.direction);
}

void GameController::OnShootBallEvent() {
  _BallRealNum -= 1;
  if (ballGroup_) ballGroup_->SetBallUINum(_BallRealNum);
}

void GameController::OnBallArrivedEvent(const BallArrivedEvent& e) {
  if (!e.ball) return;
  if (isFirstBallArrived) {
    FirstBallArrived(*e.ball);
  } else {
    ItemBallArrived(*e.ball);
  }
}

void GameController::FirstBallArrived(Ball& ball) {
  isFirstBallArrived = false;
  if (ballGroup_) ballGroup_->SetArrivedBallUIPostion(ball.transform().position().x);
  ball.Recycle();
}

void GameController::ItemBallArrived(Ball& ball) {
  ball.MoveToPostion(ballGroup_ ? ballGroup_->ArrivedBallUIPostion : ball.transform().position());
}

void GameController::OnBallRecycleEvent(const BallRecycleEvent& e) {
  if (!e.ball) return;
  // The pool's reset step hides a ball, so a hidden one counts as given back already; giving it
  // twice could put one ball into two shots.
  if (e.ball->gameObject().activeSelf()) ballPool.Give(*e.ball);
  // Taken out of the group before the check below, so that the last ball back can end the turn.
  if (ballGroup_) ballGroup_->RemoveBall(*e.ball);
  AllBallArrived();
}

bool GameController::VolleyFrozen() const {
  return panelGame && panelGame->isVolleyFrozen();
}

bool GameController::WaitsForShot() const {
  return gameState == GameState::PLAY && !VolleyFrozen();
}

void GameController::AllBallArrived() {
  if (gameState != GameState::LAUNCHED && gameState != GameState::FAST) return;
  if (VolleyFrozen()) return;
  // The turn goes on while balls are still being fired, even if those out so far are back.
  if (!ballGroup_ || !ballGroup_->AllBallArrived() || ballGroup_->isFiring()) return;
  SaveManager::ClearSkillBalls();
  engine::EventBus::Of().Send(OnBallSkinEvent{});
  NextTurn();
  // NextTurn has cleared _BallAddNum, so only the base counts now: a base of 50 with 50 added
  // shoots 100 in one turn and 50 in the next.
  ReSetBallUI();
  if (panelGame) panelGame->KeepStage(PanelGame::Keep::TurnStart);
}

void GameController::NextTurn() {
  ScoreInterval = 10;
  ActiveLineController();
  // PLAY comes before the board moves: a defeat raised by MoveMap sets DEAD, which a later change
  // to PLAY would wipe out.
  ChangeState(GameState::PLAY);
  if (bottomGroup_) bottomGroup_->UIStatusWait();
  MoveMap();
  if (panelGame) panelGame->TurnGrade();
  if (panelGame && panelGame->BtnPropAddBall) panelGame->BtnPropAddBall->AbleButton();
  BreakNum = 0;
  _BallArrivedNum = 0;
  _BallAddNum = 0;
}

void GameController::ReSetBallUI() {
  _BallRealNum = _BallBaseNum + _BallAddNum;
  if (!ballGroup_) return;
  ballGroup_->SetBallUINum(_BallRealNum);
  ballGroup_->SetBallUIPostion(true);
}

// Applies what the new state needs: game speed, the quick sign, the aiming line and the end of
// trial skins. The field gameState changes last, so the calls made here still see the old state.
void GameController::ChangeState(GameState state) {
  if (panelGame) panelGame->HideQuick();
  engine::Time& time = engine().time();
  switch (state) {
    case GameState::PLAY:
      time.SetTimeScale(1);
      ActiveLineController();
      break;
    case GameState::FAST:
      time.SetTimeScale(2);
      if (panelGame) panelGame->ShowQuick();
      break;
    case GameState::DEAD:
    case GameState::NEXT:
      time.SetTimeScale(1);
      SaveManager::SetTryBall(-1);
      SaveManager::SetTryEfx(-1);
      DeactiveLineController();
      break;
    case GameState::LAUNCHED:
    case GameState::PAUSE:
    case GameState::DANGER:
      time.SetTimeScale(1);
      break;
  }
  gameState = state;
}

void GameController::ActiveLineController() {
  if (shootLine_) shootLine_->gameObject().SetActive(true);
}

void GameController::DeactiveLineController() {
  if (shootLine_) shootLine_->gameObject().SetActive(false);
}

void GameController::StopVolley() {
  if (gameState != GameState::LAUNCHED && gameState != GameState::FAST) return;
  engine::Log::Info("[GameController] the volley is called off");
  if (ballGroup_) ballGroup_->DestoryAllBall();
  ChangeState(GameState::PLAY);
  if (bottomGroup_) bottomGroup_->UIStatusWait();
  // The turn is not advanced: the board stays where it is, _BallAddNum is kept, and the full
  // number of balls is ready again.
  ReSetBallUI();
}

// --- the end of a level -------------------------------------------------------------------

void GameController::OnGameOver(const OnGameOverEvent& e) {
  // NOTE: a level ends once. A lost stage stays lost (only a revive, which returns to PLAY
  // first, can still win it), and a won one cannot be lost after.
  if (gameState == (e.isPased ? GameState::DEAD : GameState::NEXT)) {
    engine::Log::Info("[GameController] the stage has ended already; the ",
                      e.isPased ? "win" : "defeat", " does not count");
    return;
  }
  if (e.isPased) {
    GameWin();
    if (panelGame) panelGame->TurnGrade();
    // The state is NEXT by now, so a defeat raised by this move is turned away by the test at the
    // top.
    MoveMap();
    ReSetBallUI();
    return;
  }
  GameDead();
}

void GameController::GameWin() {
  if (gameState == GameState::NEXT) return;
  ChangeState(GameState::NEXT);
  if (panelGame) panelGame->GameWin();
}

void GameController::GameDead() {
  if (gameState == GameState::DEAD) return;
  ChangeState(GameState::DEAD);
  if (panelGame) panelGame->GameDead();
}

void GameController::OnGameDeadEvent() {
  engine::EventBus::Of().Send(OnGameOverEvent{false, false});
}

void GameController::ReBirthGame() {
  AnalyicLogic::logEvent(AnalyicType::death);
  AnalyicLogic::logEvent(AnalyicType::click_revive);
  ChangeState(GameState::PLAY);
  // These removals can win the stage. OnGameOver drops a win while the state is DEAD, so PLAY has
  // to be set first.
  for (int row = 0; row <= 2; ++row) SendRemoveEvent(-1, row, true);
  ReBirthTimes += 1;
  if (panelGame) panelGame->HideDanger();
  // The revive paid for is kept: a game ended now comes back after it.
  if (panelGame) panelGame->KeepStage(PanelGame::Keep::TurnStart);
}

void GameController::OnAddBallEvent(const game::OnAddBallEvent& e) {
  // Added to the base, so these balls last for the rest of the level, unlike _BallAddNum, which
  // NextTurn clears.
  _BallBaseNum += e.ballNum;
  ReSetBallUI();
}

float GameController::GetScore() {
  BreakNum += 1;
  return static_cast<float>(Score);
}

void GameController::AddScore() {
  // Three breaks in one turn add 10, 20 and 30, or 60 in all; NextTurn puts the step back to 10.
  Score += ScoreInterval;
  ScoreInterval += 10;
}

void GameController::DisBoosterBounce() {
  if (bottomLand_) bottomLand_->EndBoosterBounce();
}

engine::Vec2 GameController::BallUIPosition() const {
  return ballUI_ ? ballUI_->transform().position() : transform().position();
}

int GameController::PanelLayer() const {
  return panelGame ? panelGame->layer() : 0;
}

}  // namespace game
