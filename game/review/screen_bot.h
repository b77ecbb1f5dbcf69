#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/vec2.h"
#include "game/review/touch_script.h"

namespace engine {
class GameObject;
class PanelBase;
}  // namespace engine

namespace game {

class LevelBot;

// The kinds of screen the bot meets, for its counts. The loading screen is waited out and the
// level screen left to the LevelBot; neither gets a tap.
enum class BotScreen {
  Home,
  Preview,
  Result,
  Award,
  Revive,
  Booster,
  Pause,
  Affirm,
  Help,
  Consent,
  Skin,
  Loading,
  Level,
  LuckyDraw,
  Upgrade,
  Slot,
  Other
};
// Every kind above, Other last: the size of the per-kind counts.
inline constexpr int kBotScreenKinds = static_cast<int>(BotScreen::Other) + 1;

// How one play of a stage ended, as the result screen told it.
struct StageEnd {
  int stage = 0;
  bool won = false;
  int stars = 0;  // the stars the result screen lit
  int turns = 0;  // volleys fired in the play, a revive included
  int ballsFired = 0;
  std::int64_t frames = 0;  // frames from the stage's start to the end of its play
};

// What a ScreenBot has done so far.
struct ScreenBotCounts {
  std::array<int, kBotScreenKinds> taps{};  // by BotScreen
  std::array<int, kBotScreenKinds> met{};   // openings of each kind of screen
  int stagesStarted = 0;  // every opening of the level screen (a restart is one more)
  int wins = 0;
  int losses = 0;  // results of a lost stage (a loss undone by a revive is none)
  int revives = 0;
  int declines = 0;       // revive offers turned down
  int chestsClaimed = 0;  // taps on a chest that had rewards to give
  int spins = 0;          // draws started on the prize wheel
  int pulls = 0;          // pulls of the bonus slot

  int TapsOn(BotScreen screen) const { return taps[static_cast<int>(screen)]; }
  int Met(BotScreen screen) const { return met[static_cast<int>(screen)]; }
};

// Plays every screen between stages the way a player does, by touches injected through the
// engine's input on the buttons the screen shows, never by calls into the panels:
//   home and preview: Play;
//   result: the chest while it offers a reward, the bonus slot while it is offered, the prize
//     wheel while free draws are left today, then Next after a win, Restart after a loss;
//   prize wheel: spins while the day's free draws last, then Close (it buys no multiplier,
//     and the multiplier offer is closed); bonus slot: pulls;
//   reward pop-up: takes the rewards with the claim button (with a new ball among them it
//     leads on to the skin screen);
//   skin screen and skin preview: Close;
//   revive offer: Revive when the diamonds pay for it, else Close (declined);
//   win-streak gauge: Skip when it shows, else waits for the gauge to close by itself;
//   pause: Continue; a confirmation to leave the stage: No; help pages: Close;
//   consent: on to the choices, then Save with the tick as it stands (no consent is given).
// A screen gets its first tap once the panel manager reports its show animation done and the
// input blocker is off. The level screen itself belongs to the LevelBot, which is held still
// (disabled) while any other screen is on top, so the two never tap at once.
//
// Add it next to a LevelBot on any object of the start scene; it follows the stages through the
// event bus and the panels it sees, and reports each start and end.
class ScreenBot : public engine::Component, public ScreenBotCounts {
 public:
  static constexpr int kSettleFrames = 3;   // frames a screen gets once shown, before a tap
  static constexpr int kTapGapFrames = 12;  // frames after a tap before the next look
  static constexpr int kHoldFrames = 1;     // frames the finger stays down in a tap

  ScreenBotCounts Counts() const { return *this; }

  // The stage under way, or the last one played; 0 before the first.
  int stage() const { return stage_; }
  // Between a stage's start and its result screen.
  bool isPlaying() const { return playing_; }
  // The last play that reached its result (valid once stagesEnded() > 0).
  const StageEnd& lastEnd() const { return lastEnd_; }
  int stagesEnded() const { return wins + losses; }
  // Frames the bot has run.
  std::int64_t frames() const { return frame_; }

  // Called when the level screen opens on a stage, with its number.
  std::function<void(int stage)> onStageStarted;
  // Called when a play of a stage has reached its result screen.
  std::function<void(const StageEnd&)> onStageEnded;

  // The bot that plays the level screen; when unset, the first one found in the scene.
  engine::Handle<LevelBot> levelBot;

  // The kind of screen a panel is, by its name.
  static BotScreen KindOf(std::string_view panelName);
  static BotScreen KindOf(const engine::PanelBase& panel);

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void HoldLevelBot(bool hold);
  LevelBot* FindLevelBot();
  void Play(engine::PanelBase& top);
  bool PlayResult(engine::PanelBase& result);
  bool PlayRevive(engine::PanelBase& revive);
  bool PlayLuckyDraw(engine::PanelBase& wheel);
  bool TapFirst(engine::PanelBase& panel, std::initializer_list<const char*> names);
  bool Tap(engine::GameObject* widget);

  void StartStage();
  void EndPlay();
  void WatchResult();

  TouchScript touches_;
  std::int64_t frame_ = 0;
  const engine::PanelBase* seenTop_ = nullptr;
  int settle_ = 0;
  int searchWait_ = 0;  // frames until the scene is searched again for a LevelBot

  int stage_ = 0;
  bool playing_ = false;
  bool playOver_ = false;  // the play has ended (a revive may take it back)
  std::int64_t startFrame_ = 0;
  std::int64_t endFrame_ = 0;
  int turns_ = 0;
  int balls_ = 0;
  StageEnd lastEnd_;
};

}  // namespace game
