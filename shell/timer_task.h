#pragma once
// One timer of the timer service, and the handle scripts keep to cancel it.
#include <cstddef>
#include <functional>

namespace App {

using TimerCallback = std::function<void()>;

class TimerManager;

class TimerTask {
 public:
  // A negative interval marks a per-frame task.
  TimerTask(TimerCallback callback, float interval, bool loop);
  TimerTask(const TimerTask&) = delete;
  TimerTask& operator=(const TimerTask&) = delete;

  // Advances by dt and fires when the gathered time exceeds the interval.
  // A one-shot task fires whenever it is due, also after it is over; the
  // service's passes never advance an over task, so inside the service a
  // one-shot task fires once.
  void Tick(float dt) {
    if (Advance(dt)) Fire();
  }
  // Drops the callback; the task stays wherever it is.
  void Clear();

  bool Over() const { return over_; }
  bool Frame() const { return frame_; }

  float interval() const { return interval_; }
  float elapsed() const { return elapsed_; }
  bool loop() const { return loop_; }
  bool has_callback() const { return bool(callback_); }

 private:
  friend class TimerManager;

  // True when the task is due; the hot half of Tick, kept inline so the
  // service's pass stays a tight loop.
  bool Advance(float dt) {
    elapsed_ += dt;
    return elapsed_ > interval_;
  }
  // Marks a one-shot task over, carries the excess and calls the callback.
  void Fire();

  // Hot fields first: the service's pass reads only these.
  float elapsed_ = 0;
  float interval_;
  bool frame_;
  bool loop_;
  bool over_ = false;
  // Set while the callback runs: Clear then must not destroy the callable
  // that is executing.
  bool firing_ = false;
  bool drop_after_fire_ = false;
  // Position in the owning service's list; only trusted when that slot
  // holds this task.
  std::size_t index_ = 0;
  TimerCallback callback_;
};

}  // namespace App
