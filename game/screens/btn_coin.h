#pragma once

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/vec2.h"
#include "engine/tween/tween.h"
#include "game/data/data_events.h"

namespace engine {
class Text;
}

namespace game {

// The diamond counter of the screens' top bars. Shows the player's diamonds and animates every
// change of the total: the number counts to its new value over a second, and a gain makes the
// counter pulse and sends a burst of five diamonds flying into its icon. Only one burst runs at
// a time over all counters (StatusManager::inCoinAnim).
//
// Its layout: the counter object with this component and two children, "TxtCoin" (the number)
// and the diamond icon the diamonds fly to. The level screen mutes and unmutes its counter
// while other panels open over it (RegiestLisenter / UnRegisterListener / UpDataCoins).
class BtnCoin : public engine::Component {
 public:
  static constexpr float kCountSeconds = 1.0f;
  static constexpr float kPulseScale = 1.2f;
  static constexpr float kPulseHalfSeconds = 0.2f;
  static constexpr int kPulseHalves = 10;
  static constexpr int kBurstSize = 5;
  static constexpr float kBurstGapSeconds = 0.2f;
  static constexpr float kFlySeconds = 1.0f;
  static constexpr int kFlyOrder = 900;

  // The fly target: the icon's world position when the last burst started.
  engine::Vec2 imgGemPos{};
  void Awake() override;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Follow / stop following changes of the total. Registering twice keeps one handler.
  void RegiestLisenter();
  void UnRegisterListener();
  bool isListening() const { return listening_; }
  // Shows the current total at once, without animation.
  void UpDataCoins();
  // The change animation.
  void OnCoinChanged(GEventCoinChange& change);
  // Diamonds this counter has sent flying so far.
  int diamondsSent() const { return diamondsSent_; }

 private:
  engine::Routine Burst();
  void AddCoinAnim();
  void ShowNumber(int coins);
  void Pulse();
  void EndBurst();

  engine::Text* txtCoin_ = nullptr;
  engine::Tween countTween_;
  engine::Tween pulseTween_;
  bool listening_ = false;
  bool listenAtStart_ = true;  // the last call asked to listen (or none came): Start listens
  bool burstRunning_ = false;
  int diamondsSent_ = 0;
};

}  // namespace game
