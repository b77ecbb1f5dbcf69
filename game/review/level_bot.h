#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/random.h"
#include "engine/core/vec2.h"
#include "game/review/frame_times.h"
#include "game/review/touch_script.h"

namespace engine {
class Engine;
class GameObject;
class PanelBase;
}  // namespace engine

namespace game {

class PanelGame;

// Plays the level screen the way a player would, through the engine's injected touches only:
// it drags an aim on the real aim line and lets go, taps a prop button when the board has
// come down to the danger rows (the prop it holds first), taps the recall button when a
// volley goes on for too long. While another screen covers the level screen it waits; those
// screens are the screen bot's (game/screens/screen_bot.h). It never calls into the level
// controller.
//
// The aim is chosen from circle casts along the path a ball would take (bounces included):
// every brick the path meets scores, the lower its row the more, earlier contacts more than
// later ones, and the lowest row most of all once it nears the bottom. The candidate angles
// are shifted by a small offset drawn from a generator of the bot's own, seeded anew for each
// turn from the engine's seed, the stage, the turn and how often this bot has begun the stage:
// a run is the same for the same seed, and a turn played again from the same board (a stage
// resumed in a new game) is aimed as it was the first time.
//
// Add it to any object of the scene, before the level screen opens or once it is open.
class LevelBot : public engine::Component {
 public:
  static constexpr float kLeastAngle = 8;        // degrees above the horizontal, both sides
  static constexpr float kAngleStep = 2;         // degrees between candidate aims
  static constexpr int kBounces = 12;            // bounces followed per candidate
  static constexpr int kRecallFrames = 60 * 60;  // a volley longer than this is recalled
  static constexpr int kTapGapFrames = 20;       // frames after a button tap before the next

  // What the bot has done so far.
  int volleysAimed = 0;
  int propsTapped = 0;
  int recalls = 0;
  float lastAngle = 0;  // degrees from the right-pointing horizontal
  // The lowest row a counting brick has stood on when the bot looked at the board (row 0 is
  // the bottom, where the stage is lost).
  int closestRow = 1 << 20;

  // The aim the bot would take now, in degrees (90 when there is no level to aim at).
  virtual float ChooseAngle();
  // The score of one candidate aim along `direction` (unit) from the launch point.
  float ScorePath(engine::Vec2 direction);

  void Awake() override;
  void Update() override;

 protected:
  // A brick on the board as the bot sees it: its box (widened by kProbe), its row upwards
  // from the bottom, its id, whether it counts for winning, and whether balls pass through it.
  struct Target {
    float minX, minY, maxX, maxY;
    int row;
    bool counting;
    int id = 0;
    bool passThrough = false;
  };

  // Whether the bot spends props when the board nears the bottom.
  virtual bool UsesProps() const { return true; }

  PanelGame* Level() const;
  void CollectTargets(PanelGame& panel);
  const Target* TargetAt(engine::Vec2 p) const;

  engine::Random random_;
  std::vector<Target> targets_;
  int lowestRow_ = 0;  // the lowest row a counting brick stands on

 private:
  void PlayTurn(PanelGame& panel);
  void WatchVolley(PanelGame& panel);
  bool TryProp(PanelGame& panel);
  void Aim(PanelGame& panel, float degrees);
  bool TapWidget(engine::GameObject* widget);
  engine::Vec2 ScreenOf(engine::Vec2 world) const;

  // Follows the stages the level screen plays: a new play of a stage counts in plays_.
  void NotePlay(const PanelGame& panel);

  std::vector<std::pair<int, int>> plays_;  // (stage, plays begun) in the order met
  int playStage_ = 0;
  int playShots_ = -1;
  TouchScript touches_;
  int volleyFrames_ = 0;
  int playFrames_ = 0;  // frames the level has waited for an aim this turn
  int aimedTurn_ = -1;  // the controller's shot count when the last aim was made
  int propTurn_ = -1;   // the shot count of the turn a prop was last tapped in
  int failedAims_ = 0;  // releases in a row that started no volley
};

// One level played by the bot, as the autoplay report gives it.
struct LevelBotRecord {
  int level = 0;
  std::string result;  // "win", "lose" or "stuck"
  int turns = 0;
  int score = 0;
  int stars = 0;
  std::int64_t frames = 0;
  int ballsFired = 0;
  double wallSeconds = 0;
  int attempts = 1;       // plays of the stage up to this one (a lost stage is played again)
  double residentMB = 0;  // the process's resident memory when the stage ended (0: not read)
  FrameTimeSummary frameTimes{};  // of the frames the stage was played in (autoplay runs)
};

// How long a level may run before it counts as stuck: whichever limit comes first.
struct LevelBotLimits {
  int turns = 60;
  std::int64_t frames = 60LL * 60 * 10;  // ten minutes of game time at 60 frames a second
};

// Plays the level screen already open in `engine` (BuildLevelScene) with a LevelBot until the
// level is won or lost, or a limit is reached ("stuck"). `bot`, when given, is the bot that
// plays (already on the scene); otherwise a LevelBot is added.
LevelBotRecord PlayLevelWithBot(engine::Engine& engine, int level,
                                const LevelBotLimits& limits = {}, LevelBot* bot = nullptr);

// The report of an autoplay run as JSON: {"seed": S, "levels": [{...}, ...]}, each level
// with level, result, attempts, turns, score, stars, frames, balls_fired and wall_seconds (of
// the last attempt).
std::string LevelBotReportJson(const std::vector<LevelBotRecord>& records, std::uint64_t seed);

}  // namespace game
