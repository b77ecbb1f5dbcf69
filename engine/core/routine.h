#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

struct RoutineState;

// A timed routine: a C++20 coroutine owned by a component and resumed by the engine once a
// frame, after Update. Write it as a member function returning Routine and start it with
// Component::StartRoutine. Inside, wait with
//   co_await WaitForSeconds(s);          // scaled time
//   co_await WaitForSecondsRealtime(s);  // real time, ignores the time scale
//   co_await NextFrame();                // the next frame's routine step
//   co_await WaitUntil([&] { return ready; });
//   co_await OtherRoutine();             // runs it to its end first
// A routine is stopped (its frame destroyed, its locals' destructors run) when its owner is
// destroyed or deactivated, or by StopRoutine.
class Routine {
 public:
  struct promise_type {
    RoutineState* state = nullptr;
    std::coroutine_handle<promise_type> parent;

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool valid() const { return static_cast<bool>(handle_); }
  Handle release() { return std::exchange(handle_, {}); }

  // Awaiting a routine runs it inside the awaiting one until it ends.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  std::coroutine_handle<> await_suspend(Handle awaiting) noexcept;
  void await_resume() noexcept {}

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// What a suspended routine waits for.
struct RoutineWait {
  enum class Kind { None, ScaledTime, RealTime, Frame, Predicate };
  Kind kind = Kind::None;
  double until = 0;        // ScaledTime / RealTime
  std::int64_t frame = 0;  // earliest frame it may resume in
  std::function<bool()> predicate;
};

// Per-routine bookkeeping shared by every coroutine in its await chain.
struct RoutineState {
  std::coroutine_handle<Routine::promise_type> current;  // innermost running coroutine
  RoutineWait wait;
};

namespace routine_detail {
// The clocks the awaitables read; set by the engine each frame.
double ScaledNow();
double RealNow();
std::int64_t FrameNow();
}  // namespace routine_detail

struct WaitForSeconds {
  double seconds;
  explicit WaitForSeconds(double s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
  double seconds;
  explicit WaitForSecondsRealtime(double s) : seconds(s) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

struct WaitUntil {
  std::function<bool()> predicate;
  explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
  bool await_ready() const { return predicate(); }
  void await_suspend(Routine::Handle h) noexcept;
  void await_resume() const noexcept {}
};

}  // namespace engine
