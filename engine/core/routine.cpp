/*
 * Passes control between nested routines and records what a suspended one waits for. Awaiting a
 * routine links it to its awaiter, shares the awaiter's state with it and jumps into it; when it
 * ends, its final suspend jumps back. The wait types fill in the shared RoutineWait, each naming
 * the next frame as the earliest to resume in.
 */
#include "engine/core/routine.h"

#include <cstdio>
#include <exception>

#include "engine/core/engine.h"

namespace engine {

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
  promise_type& p = h.promise();
  if (p.parent) {
    // Hand control back to the routine that awaited this one.
    if (p.state) p.state->current = p.parent;
    return p.parent;
  }
  // An outermost routine has no awaiter, so control returns to whoever resumed it.
  return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
  std::fputs("fatal: exception escaped a routine\n", stderr);
  std::terminate();
}

std::coroutine_handle<> Routine::await_suspend(Handle awaiting) noexcept {
  promise_type& child = handle_.promise();
  child.parent = awaiting;
  child.state = awaiting.promise().state;
  if (child.state) child.state->current = handle_;
  // Returning the handle transfers control directly, without nesting a resume() call on the stack.
  return handle_;
}

namespace routine_detail {
double ScaledNow() {
  return Engine::Current().time().time();
}
double RealNow() {
  return Engine::Current().time().realtimeSinceStartup();
}
std::int64_t FrameNow() {
  return Engine::Current().time().frameCount();
}
}  // namespace routine_detail

namespace {
RoutineWait& WaitOf(Routine::Handle h) {
  static RoutineWait orphan;  // a routine awaited outside the runner keeps no state
  RoutineState* s = h.promise().state;
  return s ? s->wait : orphan;
}
}  // namespace

void WaitForSeconds::await_suspend(Routine::Handle h) const noexcept {
  RoutineWait& w = WaitOf(h);
  // At scaled time 10 in frame 600, a wait of 2.5 gives until 12.5 and frame 601; a wait of 0
  // still names frame 601.
  w = {RoutineWait::Kind::ScaledTime, routine_detail::ScaledNow() + seconds,
       routine_detail::FrameNow() + 1, nullptr};
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const noexcept {
  RoutineWait& w = WaitOf(h);
  w = {RoutineWait::Kind::RealTime, routine_detail::RealNow() + seconds,
       routine_detail::FrameNow() + 1, nullptr};
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
  RoutineWait& w = WaitOf(h);
  w = {RoutineWait::Kind::Frame, 0, routine_detail::FrameNow() + 1, nullptr};
}

void WaitUntil::await_suspend(Routine::Handle h) noexcept {
  RoutineWait& w = WaitOf(h);
  // The predicate can be moved out because await_ready, its only other user here, has already run
  // and found it false.
  w = {RoutineWait::Kind::Predicate, 0, routine_detail::FrameNow() + 1, std::move(predicate)};
}

}  // namespace engine
