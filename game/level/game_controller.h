#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/vec2.h"
#include "game/board/block_data.h"
#include "game/data/singleton_component.h"
#include "game/level/ball_pool.h"
#include "game/level/game_state.h"
#include "game/level/launcher_host.h"

namespace engine {
class GameObject;
}

namespace game {

class BallGroup;
class BoardGroup;
class BottomGroup;
class BottomLand;
class PanelGame;
class ShootLine;
struct SavedStage;
struct BallArrivedEvent;
struct BallRecycleEvent;
struct OnAddBallEvent;
struct OnGameOverEvent;
struct ShootStartEvent;

// Runs one level from its first row to its end, on the board area of the level screen
// (GameLayout). It owns the level's brick records (shared with the board view) and the ball
// pool, keeps the level's GameState and drives the turn loop: a volley is fired, the balls
// come back, the board moves a row down and the next rows come into sight. It decides danger,
// defeat and what a revive clears, applies the win-streak booster and carries out the props.
//
// Board geometry: 11 columns of itemWith(11) (the controller's width / 11); row 0 at the
// bottom; rows 0 to verNum − 1 visible. A counting brick (blockType 0 or 1) must be broken
// to win and loses the level at row 0; items (2 and above) do neither.
//
// Partners, found by name in its screen: BoardGroup, BallGroup, BottomGroup, BottomLand,
// ShootLine, BallUI, and the level screen (PanelGame) it sits in.
class GameController : public SingletonComponent<GameController>, public LauncherHost {
 public:
  static constexpr int verNum = 12;
  static constexpr int kColumns = 11;
  static constexpr int kStartBalls = 50;
  static constexpr int kFastFrames = 350;        // a volley longer than this runs at double speed
  static constexpr int kPropBalls = 50;          // the add-ball prop, for one turn
  static constexpr int kBoosterBalls = 5;        // the add-ball booster, for the first turn
  static constexpr int kSkillBalls = 5;          // the skill-ball booster
  static constexpr int kEffectOrderOffset = 10;  // effects above the level screen
  static constexpr int kCrossSpawnOrderOffset = 20;  // the cross-brick booster's spawn

  // Counters of the level (see StarGame for their start values).
  int _BallBaseNum = kStartBalls;
  int _BallRealNum = 0;
  int _BallArrivedNum = 0;
  int _BallAddNum = 0;
  int ShootTimes = 0;
  int BreakNum = 0;
  std::int64_t framesTurno = 0;
  int Score = 0;
  int ScoreInterval = 10;
  int StarCount = 1;
  int ReBirthTimes = 0;
  bool isFirstBallArrived = false;
  // Balls a resumed stage had on their way to the launcher, added when their glide would have
  // arrived.
  int resumedBallsOnTheirWay = 0;
  GameState gameState = GameState::PLAY;

  // Every brick of the level in list order, above the board and broken ones included. The
  // board view holds the same list object.
  std::shared_ptr<BlockList> blocks = std::make_shared<BlockList>();
  PanelGame* panelGame = nullptr;

  // Called by the level screen.
  // Bricks of the previous level go back to the pool; the list takes `list`'s records.
  void SetBlocks(const BlockList& list);
  void StarGame();
  // Puts the level back at the start of a saved turn, as StarGame would have left it then:
  // the bricks with their lives, places and gates, the rows above, the counters, the launch
  // point, the booster left and the play's random generator. The trial skins are set first
  // (the launcher draws the ball in use). The booster is not offered again.
  void ResumeGame(const SavedStage& saved);
  void OnBoosterStart();
  void PropAddBall();
  void PropRemoveRow();
  void PropEarthQuake();
  // Whether the row-removal prop has a row to take (a counting brick on the board); the
  // level screen charges for the prop only then.
  bool CanRemoveRow() const;
  void AllBallArrived();
  // The level is left (restart, home) with a volley in flight: its balls go back to the pool
  // at once and the level waits for a shot at normal speed. Nothing outside a volley.
  void StopVolley();
  // True while the level waits for a shot and nothing covers it: the only time props act.
  bool WaitsForShot() const;
  // True while another panel covers the volley (the level screen froze it).
  bool VolleyFrozen() const;
  void DisBoosterBounce();
  bool inGameStatus(GameState state) const { return gameState == state; }
  // The score, counting one more broken brick of this turn.
  float GetScore();
  // The scoring rule: a break adds ScoreInterval to Score, and the next break of the turn is
  // worth 10 more.
  void AddScore();

  // LauncherHost.
  BallPool& GetBallPool() override { return ballPool; }
  void ResetArrivals() override { _BallArrivedNum = 0; }
  int AddArrival() override { return ++_BallArrivedNum; }

  // The turn's operations (internal, open to the level screen's tests and screenshots).
  void ChangeState(GameState state);
  void NextTurn();
  void ReSetBallUI();
  void CreateMap();
  void MoveMap();
  bool FixBlock(int x, int y) const;
  bool HaveNextBlock(int x, int y) const;
  void CreateBlock(const std::shared_ptr<BlockData>& record);
  bool AllShowBreaked() const;
  void ReBirthGame();
  void SendRemoveEvent(int x, int y, bool destory);
  void OnBoosterReset();
  void BoosterAddBall();
  void BoosterBounce();
  void BoosterCrossBlock();
  void BoosterSkillBall();
  float itemWith(int columns) const;

  BallGroup* ballGroup() const { return ballGroup_; }
  BoardGroup* boardGroup() const { return boardGroup_; }
  BottomLand* bottomLand() const { return bottomLand_; }
  ShootLine* shootLine() const { return shootLine_; }

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void EnsureStarted();
  void FindPartners();
  void OnShootStartEvent(const ShootStartEvent& e);
  void OnShootBallEvent();
  void OnBallArrivedEvent(const BallArrivedEvent& e);
  void OnBallRecycleEvent(const BallRecycleEvent& e);
  void OnGameOver(const OnGameOverEvent& e);
  void OnAddBallEvent(const OnAddBallEvent& e);
  void FirstBallArrived(Ball& ball);
  void ItemBallArrived(Ball& ball);
  void GameWin();
  void GameDead();
  void OnGameDeadEvent();
  void ActiveLineController();
  void DeactiveLineController();
  void PlaySkinEffect(const char* effect);
  void CheckFastMode();
  engine::Vec2 BallUIPosition() const;
  int PanelLayer() const;
  float MaxLife() const;
  static bool IsCounting(const BlockData& b) { return b.blockType <= 1; }
  static bool OnBoard(const BlockData& b) { return b.inCreated && !b.isDestory; }

  BallPool ballPool;
  BoardGroup* boardGroup_ = nullptr;
  BallGroup* ballGroup_ = nullptr;
  BottomGroup* bottomGroup_ = nullptr;
  BottomLand* bottomLand_ = nullptr;
  ShootLine* shootLine_ = nullptr;
  engine::GameObject* ballUI_ = nullptr;
  bool started_ = false;
};

}  // namespace game
