/*
 * Runs one countdown against an absolute end point on its own clock, and reads and writes its
 * saved fields. ResetState sets the start and end; UpdateTime then moves the clock, sends the tick
 * record and, at the end, has TimerManager drop the timer before the end record goes out. Both
 * event records are filled before the first send, because handlers may destroy the timer.
 */
#include "game/data/timer_state.h"

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/events/event_bus.h"
#include "game/data/timer_manager.h"

namespace game {

TimerState::TimerState()
    : timerEvent_(std::make_shared<TimerEvent>()),
      timerEndEvent_(std::make_shared<TimerEndEvent>()) {}

TimerState::TimerState(std::string key, float seconds, bool realTime) : TimerState() {
  timeUnit = TimeUnit::Second;
  delayTime = seconds;
  ignoreTimeScale_ = realTime;
  timerKey = std::move(key);
  ResetState();
}

// A copy gets event records of its own, so its identity() differs from the original's. A move
// carries the records along, and with them the identity.
TimerState::TimerState(const TimerState& other)
    : timerKey(other.timerKey),
      timeUnit(other.timeUnit),
      delayTime(other.delayTime),
      attackTime(other.attackTime),
      currentTime(other.currentTime),
      HasRepeat(other.HasRepeat),
      ignoreTimeScale_(other.ignoreTimeScale_),
      timerEvent_(std::make_shared<TimerEvent>(*other.timerEvent_)),
      timerEndEvent_(std::make_shared<TimerEndEvent>(*other.timerEndEvent_)) {}

TimerState& TimerState::operator=(const TimerState& other) {
  // The copy is complete before it is moved in, so a throw while copying leaves this timer
  // unchanged.
  if (this != &other) *this = TimerState(other);
  return *this;
}

void TimerState::ResetState() {
  currentTime = 0;
  if (ignoreTimeScale_) {
    currentTime = static_cast<float>(engine::Engine::Current().time().realtimeSinceStartup());
  }
  attackTime = delayTime + currentTime;
}

void TimerState::UpdateTime(float t) {
  // Turns the clock reading into a step, so both modes share the code below. 60 seconds started at
  // clock 100 end at 160; a tick with t = 130 gives a step of 30 and leaves 30.
  if (ignoreTimeScale_) t -= currentTime;
  currentTime += t;
  float remaining = attackTime - currentTime;
  delayTime = remaining;
  // Hold the records: a handler may end this timer and so destroy `this` during a send.
  std::shared_ptr<TimerEvent> tick = timerEvent_;
  tick->timer = remaining;
  tick->key = timerKey;
  // Reaching attackTime exactly counts as the end, so the last tick carries zero or a negative
  // remainder.
  if (attackTime > currentTime) {
    engine::EventBus::Of().Send(*tick);
    return;
  }
  std::shared_ptr<TimerEndEvent> end = timerEndEvent_;
  // The end record carries the clock value at the end, not the seconds left.
  end->timer = currentTime;
  end->key = timerKey;
  engine::EventBus::Of().Send(*tick);
  // From here on `this` may be gone: only the held records are used.
  engine::Engine::Current().Get<TimerManager>().EndTimer(end->key);
  engine::EventBus::Of().Send(*end);
}

void to_json(nlohmann::json& j, const TimerState& timer) {
  j = nlohmann::json::object();
#define BV_WRITE_TIMER_FIELD(type, name) j[#name] = timer.name;
  BV_TIMER_STATE_SAVED_FIELDS(BV_WRITE_TIMER_FIELD)
#undef BV_WRITE_TIMER_FIELD
}

void from_json(const nlohmann::json& j, TimerState& timer) {
  // Starting from a fresh timer clears whatever the caller's object held, so absent keys get
  // defaults and the scaled frame clock applies. A stored attackTime of 160 with currentTime 130
  // still leaves 30 seconds.
  timer = TimerState();
  if (!j.is_object())
    throw nlohmann::json::type_error::create(302, "a timer must be an object", &j);
#define BV_READ_TIMER_FIELD(type, name) \
  if (j.contains(#name)) j.at(#name).get_to(timer.name);
  BV_TIMER_STATE_SAVED_FIELDS(BV_READ_TIMER_FIELD)
#undef BV_READ_TIMER_FIELD
}

}  // namespace game
