#include "shell/timer_task.h"

#include <utility>

namespace App {

TimerTask::TimerTask(TimerCallback callback, float interval, bool loop)
    : interval_(interval), frame_(interval < 0), loop_(loop), callback_(std::move(callback)) {}

void TimerTask::Clear() {
  if (firing_) drop_after_fire_ = true;
  callback_ = nullptr;
}

void TimerTask::Fire() {
  if (!loop_) over_ = true;
  elapsed_ = frame_ ? interval_ : elapsed_ - interval_;
  if (!callback_) return;
  // The callback may clear or remove this very task; run a moved-out copy so
  // the executing callable is never destroyed under itself, and put it back
  // afterwards unless the task was cleared meanwhile.
  TimerCallback running = std::move(callback_);
  callback_ = nullptr;
  firing_ = true;
  struct Restore {
    TimerTask& task;
    TimerCallback& running;
    ~Restore() {
      task.firing_ = false;
      if (!task.drop_after_fire_) task.callback_ = std::move(running);
      task.drop_after_fire_ = false;
    }
  } restore{*this, running};
  running();
}

}  // namespace App
