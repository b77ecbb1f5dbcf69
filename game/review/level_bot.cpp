/*
 * Plays levels by itself through scripted touches and records how a run went. Each update lets the
 * touch script go on first and looks at the level only when that is idle. On the player's turn the
 * bot may tap a prop, or else it traces bouncing paths against the bricks' boxes and queues a drag
 * at the best angle; while balls fly it counts frames and calls an overlong volley home. The
 * counters for frames, turns and failed aims link these steps, and PlayLevelWithBot drives the
 * engine until a win, a loss or a limit.
 */
#include "game/review/level_bot.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>
#include <sstream>

#include "engine/core/camera.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/events/event_bus.h"
#include "engine/input/input.h"
#include "engine/physics/physics2d.h"
#include "engine/ui/button.h"
#include "engine/ui/panel_manager.h"
#include "game/board/block.h"
#include "game/data/prop.h"
#include "game/data/save_manager.h"
#include "game/generator/brick_kind.h"
#include "game/level/ball_skin.h"
#include "game/level/game_controller.h"
#include "game/level/level_events.h"
#include "game/level/panel_game.h"
#include "game/level/shoot_line.h"
#include "game/review/bot_time.h"

namespace game {

namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;
constexpr float kHitDecay = 0.85f;  // each bounce counts for less than the one before
constexpr float kProbe = 0.05f;     // how far behind a contact the brick is looked for
constexpr int kSettleFrames = 20;   // the board glides into its new rows before an aim
constexpr float kAimReach = 0.25f;  // the finger's distance from the launch point, of the height
constexpr float kScreenMargin = 2;  // pixels kept free of the screen's edge
constexpr float kRetryTurn = 17;    // degrees added to an aim for each release that missed
constexpr int kUrgentRow = 4;       // from this row down the lowest bricks are urgent
constexpr float kUrgency = 4;       // how much more an urgent brick counts

engine::Vec2 DirectionOf(float degrees) {
  return {std::cos(degrees * kDegToRad), std::sin(degrees * kDegToRad)};
}

// `n` must have length 1. For example (1, -1) against a floor with normal (0, 1) has dot product
// -1 and leaves as (1, 1).
engine::Vec2 Reflect(engine::Vec2 d, engine::Vec2 n) {
  return d - n * (2 * engine::Vec2::Dot(d, n));
}

}  // namespace

void LevelBot::Awake() {
  random_.Seed(engine().options().seed);
}

PanelGame* LevelBot::Level() const {
  auto* panel = engine::PanelManager::Of().Get<PanelGame>();
  return panel && panel->isOpen() ? panel : nullptr;
}

engine::Vec2 LevelBot::ScreenOf(engine::Vec2 world) const {
  return engine().Get<engine::Camera>().WorldToScreen(world);
}

void LevelBot::Update() {
  // Covers the whole update, so the bot's own work can be kept out of the measured frame times.
  BotTime::Scope bot;
  // A drag or tap takes several frames. Deciding again before it ends would queue a second one on
  // top.
  if (touches_.Step(engine().Get<engine::Input>())) return;
  auto& panels = engine::PanelManager::Of();
  engine::PanelBase* top = panels.Top();
  PanelGame* panel = Level();
  if (top && top != panel) return;  // the screens around the level are the screen bot's
  if (!panel || !panel->controller) return;
  if (panel->controller->inGameStatus(GameState::PLAY)) {
    PlayTurn(*panel);
  } else {
    WatchVolley(*panel);
  }
}

void LevelBot::PlayTurn(PanelGame& panel) {
  GameController& controller = *panel.controller;
  ShootLine* line = controller.shootLine();
  // Cleared on the player's turn so that the next volley is timed from zero.
  volleyFrames_ = 0;
  if (!line || !line->gameObject().activeInHierarchy()) return;
  // The first frames of a turn: the board is still gliding into its new rows.
  if (playFrames_++ < kSettleFrames) return;
  // The shot count has not moved since the last aim. An aim leaves playFrames_ as it is, so a
  // retry needs no new settling wait.
  if (aimedTurn_ == controller.ShootTimes) {
    ++failedAims_;  // the last release started no volley (the touch went elsewhere)
  } else {
    failedAims_ = 0;
  }
  if (TryProp(panel)) return;
  float degrees = ChooseAngle();
  if (failedAims_ > 0) {
    const float span = 180 - 2 * kLeastAngle;
    // Wraps the turned aim back into the allowed span. If the least angle were 10, an aim of 165
    // on its first retry would give 10 + fmod(155 + 17, 160) = 22.
    degrees = kLeastAngle + std::fmod(degrees - kLeastAngle + failedAims_ * kRetryTurn, span);
  }
  Aim(panel, degrees);
  aimedTurn_ = controller.ShootTimes;
}

void LevelBot::WatchVolley(PanelGame& panel) {
  GameController& controller = *panel.controller;
  const bool flying =
      controller.inGameStatus(GameState::LAUNCHED) || controller.inGameStatus(GameState::FAST);
  if (!flying) return;
  // Makes the next turn wait for the board to settle again.
  playFrames_ = 0;
  if (++volleyFrames_ < kRecallFrames) return;
  // A ball caught in an endless loop between bricks: call the volley home.
  volleyFrames_ = 0;
  // The count has already started over, so a tap that finds no button is tried again after another
  // full wait.
  if (TapWidget(panel.widget("BtnRecycleBall"))) ++recalls;
}

// Near the loss line a prop can save the level: the lowest row goes, or every brick is hit.
// The prop in hand comes first; with neither in hand the tap buys one if the diamonds allow.
// Extra balls in hand go into the same turn.
bool LevelBot::TryProp(PanelGame& panel) {
  GameController& controller = *panel.controller;
  if (!UsesProps() || !panel.isDangerShown() || propTurn_ == controller.ShootTimes) return false;
  // Marked before the tap, so a turn gets one try even when the button cannot be tapped.
  propTurn_ = controller.ShootTimes;
  const bool removeInHand = SaveManager::GetProp(Prop::REMOVE) > 0;
  const bool quakeInHand = SaveManager::GetProp(Prop::QUAKE) > 0;
  // The row goes if it can and the remove prop is in hand, or neither prop is. With only the quake
  // in hand, or no row to remove, the quake is tapped.
  const bool remove = controller.CanRemoveRow() && (removeInHand || !quakeInHand);
  // Without a tap the turn carries on to its normal aim.
  if (!TapWidget(panel.widget(remove ? "BtnRemove" : "BtnQuake"))) return false;
  ++propsTapped;
  if (SaveManager::GetProp(Prop::ADDBALL) > 0 && TapWidget(panel.widget("BtnAddBall")))
    ++propsTapped;
  playFrames_ = 0;  // the prop plays out before the aim
  return true;
}

void LevelBot::Aim(PanelGame& panel, float degrees) {
  const engine::Vec2 launch = ScreenOf(panel.BallCounterPosition());
  const engine::Vec2 size = engine().Get<engine::Camera>().screenSize();
  // Screen y grows downwards, hence the minus: 90 degrees gives (0, -1), straight up.
  const engine::Vec2 towards{std::cos(degrees * kDegToRad), -std::sin(degrees * kDegToRad)};
  // As far out as the screen allows, up to a quarter of its height.
  float reach = size.y * kAimReach;
  // Each limit is the distance along the aim to one edge; the 1e-4 tests avoid dividing by nearly
  // zero. On a screen 1080 wide with the launch at x = 900, an aim of 10 degrees stops at 178 /
  // 0.985, about 181 pixels.
  if (towards.x > 1e-4f) reach = std::min(reach, (size.x - kScreenMargin - launch.x) / towards.x);
  if (towards.x < -1e-4f) reach = std::min(reach, (kScreenMargin - launch.x) / towards.x);
  if (towards.y < -1e-4f) reach = std::min(reach, (kScreenMargin - launch.y) / towards.y);
  // At least one pixel away, so that the drag still has a direction.
  const engine::Vec2 finger = launch + towards * std::max(reach, 1.0f);
  touches_.Push(TouchScript::Kind::Down, finger, 1);
  touches_.Push(TouchScript::Kind::Move, finger, 2);
  touches_.Push(TouchScript::Kind::Up, finger, 3);
  lastAngle = degrees;
  // Counts aims queued, retries included, not volleys that really started.
  ++volleysAimed;
}

bool LevelBot::TapWidget(engine::GameObject* widget) {
  if (!widget || !widget->activeInHierarchy()) return false;
  engine::Vec2 corners[4];
  widget->transform().GetWorldCorners(corners);
  // Corners 0 and 2 are opposite, so their average is the middle of the widget.
  const engine::Vec2 centre = ScreenOf((corners[0] + corners[2]) * 0.5f);
  touches_.Push(TouchScript::Kind::Down, centre, 1);
  touches_.Push(TouchScript::Kind::Up, centre, kTapGapFrames);
  // Tells that the tap was queued, not that the button has acted on it.
  return true;
}

// --- choosing the aim ---------------------------------------------------------------------

void LevelBot::NotePlay(const PanelGame& panel) {
  const int stage = SaveManager::GetLevel();
  const int shots = panel.controller->ShootTimes;
  // Shots only rise within one play, so a lower count on the same stage means it was started over:
  // 0, 1, 2, 0 is counted as a second play.
  if (stage == playStage_ && shots >= playShots_) {
    playShots_ = shots;
    return;
  }
  playStage_ = stage;
  playShots_ = shots;
  auto it =
      std::find_if(plays_.begin(), plays_.end(), [stage](auto& p) { return p.first == stage; });
  if (it == plays_.end()) {
    plays_.push_back({stage, 1});
  } else {
    ++it->second;
  }
}

float LevelBot::ChooseAngle() {
  PanelGame* panel = Level();
  if (!panel || !panel->controller) return 90;
  NotePlay(*panel);
  CollectTargets(*panel);
  int plays = 1;
  for (const auto& [stage, n] : plays_) plays = stage == playStage_ ? n : plays;
  // NotePlay has to run first, as the seed is built from its stage, shots and plays. The same
  // options and history thus give the same aim, while another play of the stage gets a different
  // offset.
  random_.Seed(
      engine().options().seed * 1000003ull + static_cast<std::uint64_t>(playStage_) * 7919ull +
      static_cast<std::uint64_t>(playShots_) * 131ull + static_cast<std::uint64_t>(plays) * 17ull);
  const float offset = random_.Range(0.0f, kAngleStep);
  float best = 0;
  // Kept when no path scores, which means a nearly vertical shot.
  float bestAngle = 90 + offset;
  for (float a = kLeastAngle + offset; a <= 180 - kLeastAngle; a += kAngleStep) {
    const float score = ScorePath(DirectionOf(a));
    // The small margin lets the first of equal angles win, so rounding noise does not decide.
    if (score > best + 1e-4f) {
      best = score;
      bestAngle = a;
    }
  }
  return bestAngle;
}

void LevelBot::CollectTargets(PanelGame& panel) {
  targets_.clear();
  // One above the highest row index, standing for no counting brick yet.
  lowestRow_ = GameController::verNum;
  for (const auto& record : *panel.controller->blocks) {
    if (!record->inCreated || record->isDestory) continue;
    Block* block = record->getBlock().Get();
    if (!block || !block->gameObject().activeInHierarchy()) continue;
    engine::Vec2 c[4];
    block->transform().GetWorldCorners(c);
    Target t{};
    // The box is widened by the probe distance so that a contact on the very edge still finds its
    // brick. Taking all four corners also covers a turned brick.
    t.minX = std::min({c[0].x, c[1].x, c[2].x, c[3].x}) - kProbe;
    t.maxX = std::max({c[0].x, c[1].x, c[2].x, c[3].x}) + kProbe;
    t.minY = std::min({c[0].y, c[1].y, c[2].y, c[3].y}) - kProbe;
    t.maxY = std::max({c[0].y, c[1].y, c[2].y, c[3].y}) + kProbe;
    t.row = record->posY;
    t.counting = record->blockType <= 1;
    t.id = record->id;
    const levelgen::BrickKind* kind = levelgen::FindBrickKind(record->id);
    t.passThrough = kind && !kind->solid;
    if (t.counting) lowestRow_ = std::min(lowestRow_, t.row);
    // Unlike lowestRow_ this is not reset here, so it keeps the lowest row met over all turns.
    if (t.counting) closestRow = std::min(closestRow, t.row);
    targets_.push_back(t);
  }
}

const LevelBot::Target* LevelBot::TargetAt(engine::Vec2 p) const {
  // Where widened boxes overlap, the first in list order wins. The pointer holds until
  // CollectTargets fills the list again.
  for (const Target& t : targets_) {
    if (p.x >= t.minX && p.x <= t.maxX && p.y >= t.minY && p.y <= t.maxY) return &t;
  }
  return nullptr;
}

float LevelBot::ScorePath(engine::Vec2 direction) {
  PanelGame* panel = Level();
  if (!panel) return 0;
  auto& physics = engine().Get<engine::Physics2D>();
  // The traced circle is as wide as the ball in use, so gaps too narrow for it are not counted as
  // open.
  const float radius = ShootLine::cicrle * CurrentBallScale();
  const engine::Vec2 launch = panel->BallCounterPosition();
  engine::Vec2 at = launch;
  engine::Vec2 dir = direction;
  float weight = 1;
  float score = 0;
  for (int bounce = 0; bounce < kBounces; ++bounce) {
    std::optional<engine::RaycastHit2D> hit = physics.CircleCast(at, radius, dir);
    if (!hit || engine::Vec2::Dot(hit->normal, dir) >= 0) break;
    // Looks a little behind the surface, inside whatever was hit. A wall finds no target and adds
    // nothing, but still lowers the weight of later hits.
    if (const Target* t = TargetAt(hit->point - hit->normal * kProbe)) {
      const float low = 1.0f - static_cast<float>(t->row) / GameController::verNum;
      // A counting brick is worth 4 in row 0 and 1.75 halfway up. In an urgent lowest row the 4
      // becomes 16, and 13.6 when reached on the second contact.
      float worth = t->counting ? 1 + 3 * low * low : 0.5f;
      // The lowest row is the one that loses the level: near the bottom it comes first.
      if (t->counting && t->row == lowestRow_ && lowestRow_ <= kUrgentRow) worth *= kUrgency;
      score += weight * worth;
    }
    // Goes on from the circle's centre at the contact, not from the point touched, because that is
    // where the ball turns.
    at = hit->centroid;
    dir = Reflect(dir, hit->normal).Normalized();
    weight *= kHitDecay;
    if (dir.y < 0 && at.y <= launch.y) break;  // back down at the floor
  }
  return score;
}

// --- a whole level ------------------------------------------------------------------------

LevelBotRecord PlayLevelWithBot(engine::Engine& engine, int level, const LevelBotLimits& limits,
                                LevelBot* bot) {
  LevelBotRecord record;
  record.level = level;
  const auto started = std::chrono::steady_clock::now();
  // Only its address matters, as a key that stays unique while this call runs.
  const int token = 0;  // the owner of this run's subscription
  engine::EventBus::Of().Register<ShootBallEvent>(
      &token, [&record](ShootBallEvent&) { ++record.ballsFired; });
  // A bot passed in is taken to be in the scene already, so no second one is made to compete for
  // the touches.
  if (!bot) engine.scene().CreateObject("LevelBot").AddComponent<LevelBot>();
  // Stays the result when the frames or turns run out first.
  record.result = "stuck";
  for (; record.frames < limits.frames; ++record.frames) {
    engine.Tick();
    auto* panel = engine::PanelManager::Of().Get<PanelGame>();
    GameController* controller = panel ? panel->controller : nullptr;
    // The level may not be up yet; such frames still count towards the limit.
    if (!controller) continue;
    record.turns = controller->ShootTimes;
    record.score = controller->Score;
    record.stars = controller->StarCount;
    if (controller->inGameStatus(GameState::NEXT)) record.result = "win";
    if (controller->inGameStatus(GameState::DEAD)) record.result = "lose";
    if (record.result != "stuck") break;
    // Strictly greater, so a limit of 50 ends the run when the count shows 51.
    if (record.turns > limits.turns) break;
  }
  // The handler writes into the local record, so it has to go before this function returns.
  engine::EventBus::Of().UnregisterAll(&token);
  record.wallSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  return record;
}

std::string LevelBotReportJson(const std::vector<LevelBotRecord>& records, std::uint64_t seed) {
  std::ostringstream out;
  out << "{\n  \"seed\": " << seed << ",\n  \"levels\": [";
  for (std::size_t i = 0; i < records.size(); ++i) {
    const LevelBotRecord& r = records[i];
    char wall[32];
    std::snprintf(wall, sizeof wall, "%.4f", r.wallSeconds);
    char resident[32];
    std::snprintf(resident, sizeof resident, "%.1f", r.residentMB);
    char frameTimes[96];
    std::snprintf(frameTimes, sizeof frameTimes,
                  "\"frame_ms_median\": %.3f, \"frame_ms_p99\": %.3f, \"frame_ms_max\": %.3f",
                  r.frameTimes.medianMs, r.frameTimes.p99Ms, r.frameTimes.maxMs);
    // The comma comes before each record but the first, which leaves none trailing.
    out << (i ? "," : "") << "\n    {\"level\": " << r.level << ", \"result\": \"" << r.result
        << "\", \"attempts\": " << r.attempts << ", \"turns\": " << r.turns
        << ", \"score\": " << r.score << ", \"stars\": " << r.stars << ", \"frames\": " << r.frames
        << ", \"balls_fired\": " << r.ballsFired << ", \"wall_seconds\": " << wall
        << ", \"resident_mb\": " << resident << ", " << frameTimes << "}";
  }
  // Without records the list closes on the same line, as [].
  out << (records.empty() ? "" : "\n  ") << "]\n}\n";
  return out.str();
}

}  // namespace game
