#pragma once

#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "game/data/data_events.h"

namespace game {

// The saved fields of a timer, in saved order, as X(type, name); the saved key is the name.
// The player record's reader and writer and the JSON functions below are made from it.
#define BV_TIMER_STATE_SAVED_FIELDS(X) \
  X(std::string, timerKey)             \
  X(float, delayTime)                  \
  X(float, attackTime)                 \
  X(float, currentTime)                \
  X(bool, HasRepeat)

// One named countdown, kept in the player record's timer list.
//
// Clock: with ignoreTimeScale the timer's clock is the engine's real-time clock since start;
// otherwise it grows by the scaled frame time (twice as fast in fast play). A timer read back
// from the store is always in frame-time mode, so time while the game is not running does not
// count. The two event records are owned by the timer and reused for every send; they sit
// behind shared pointers so a handler that ends the timer mid-send cannot free them.
class TimerState {
 public:
  enum class TimeUnit { FrameRate = 0, Second = 1, CentiSecond = 2, MilliSecond = 3 };

  TimerState();
  // A countdown of `seconds` named `key`; realTime selects the real-time clock.
  TimerState(std::string key, float seconds, bool realTime);
  TimerState(const TimerState& other);
  TimerState& operator=(const TimerState& other);
  TimerState(TimerState&&) noexcept = default;
  TimerState& operator=(TimerState&&) noexcept = default;
  ~TimerState() = default;

  // currentTime = the real-time clock now (real-time mode) or 0; attackTime = delayTime + it.
  void ResetState();
  // One tick: advances the clock by t (real-time mode: t is the clock now), sends the tick
  // record, and when the end is reached removes the timer through TimerManager::EndTimer and
  // sends the end record. WARNING: `this` may be gone when it returns.
  void UpdateTime(float t);

  bool ignoreTimeScale() const { return ignoreTimeScale_; }
  TimerEvent& timerEvent() { return *timerEvent_; }
  TimerEndEvent& timerEndEvent() { return *timerEndEvent_; }
  // Identity of this countdown that survives moves inside the list.
  const void* identity() const { return timerEvent_.get(); }

  std::string timerKey;
  TimeUnit timeUnit = TimeUnit::Second;
  float delayTime = 0;
  float attackTime = 0;
  float currentTime = 0;
  bool HasRepeat = false;

 private:
  bool ignoreTimeScale_ = false;
  std::shared_ptr<TimerEvent> timerEvent_;
  std::shared_ptr<TimerEndEvent> timerEndEvent_;
};

// The saved fields (BV_TIMER_STATE_SAVED_FIELDS). Reading throws
// nlohmann::json::exception on a wrong type; absent keys keep their defaults.
void to_json(nlohmann::json& j, const TimerState& timer);
void from_json(const nlohmann::json& j, TimerState& timer);

}  // namespace game
