#pragma once
// Routines: steps of work spread across frames, run by their behaviour.
//
//   Routine Blink(Behaviour* b) {
//     co_await WaitForSecondsRealtime{0.5};
//     ...
//   }
//   auto h = behaviour->StartRoutine(Blink(behaviour));
//
// The first step runs inside StartRoutine; every later step runs in the
// routine phase of the first frame in which its wait has ended (never the
// frame in which the wait began). Routines end with their behaviour and when
// its object is deactivated; an error escaping a step is reported and ends
// the routine.
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <variant>

namespace platform::engine {

// Unscaled real time: the time scale and a paused game clock do not affect it.
struct WaitForSecondsRealtime {
  double seconds = 0;
};
struct WaitForNextFrame {};
// Ends in the first routine phase in which the condition holds.
struct WaitUntil {
  std::function<bool()> condition;
};

using RoutineWait = std::variant<WaitForNextFrame, WaitForSecondsRealtime, WaitUntil>;

class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    std::exception_ptr error;

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    std::suspend_always await_transform(RoutineWait w) {
      wait = std::move(w);
      return {};
    }
    std::suspend_always await_transform(WaitForSecondsRealtime w) { return await_transform(RoutineWait(w)); }
    std::suspend_always await_transform(WaitForNextFrame w) { return await_transform(RoutineWait(w)); }
    std::suspend_always await_transform(WaitUntil w) { return await_transform(RoutineWait(std::move(w))); }
  };

  Routine() = default;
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

  // A routine from a step function, for callers that are no coroutine (the
  // script bridge): each call runs one step and returns the wait before the
  // next, or nothing when the routine is over.
  static Routine FromSteps(std::function<std::optional<RoutineWait>()> step);

  bool valid() const { return bool(handle_); }
  bool done() const { return !handle_ || handle_.done(); }
  // Runs up to the next wait; rethrows an error that escaped the step.
  void Resume();
  // The wait the routine stopped at.
  const RoutineWait& wait() const { return handle_.promise().wait; }

 private:
  explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  std::coroutine_handle<promise_type> handle_;
};

namespace detail {
struct RoutineState;
}

// Names a started routine; empty when it could not start.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<detail::RoutineState> s) : state_(std::move(s)) {}
  // Started and not yet finished or stopped.
  bool running() const;
  bool operator==(const RoutineHandle& o) const {
    return !state_.owner_before(o.state_) && !o.state_.owner_before(state_);
  }

 private:
  friend class Behaviour;
  std::weak_ptr<detail::RoutineState> state_;
};

}  // namespace platform::engine
