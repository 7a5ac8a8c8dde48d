#pragma once
// The shell's timer service: repeating and one-shot timers that advance with
// game time, per-frame tasks each frame and the others each fixed step.
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/engine/component.h"
#include "shell/timer_task.h"

namespace App {

class TimerManager : public platform::engine::Behaviour {
 public:
  TimerManager();
  ~TimerManager() override;

  static std::shared_ptr<TimerManager> Instance();
  static void SetInstance(std::shared_ptr<TimerManager> instance);

  void Begin() { on_ = true; }
  // Tasks keep their gathered time while the service is off.
  void Stop() { on_ = false; }
  bool on() const { return on_; }

  // Each returns the new task, or none (adding nothing) without a callback.
  std::shared_ptr<TimerTask> Loop(TimerCallback callback, float interval);
  std::shared_ptr<TimerTask> Delay(TimerCallback callback, float delay);
  std::shared_ptr<TimerTask> Frame(TimerCallback callback);

  // Takes a listed task out and drops its callback; a task that is not in
  // the list keeps its callback.
  void Remove(const std::shared_ptr<TimerTask>& task);
  // Empties the list; the tasks keep their callbacks and no longer advance.
  void Clear();

  // Listed tasks in order.
  std::vector<std::shared_ptr<TimerTask>> tasks() const;
  std::size_t count() const { return tasks_.size() - holes_; }

  void Start() override;
  void Update() override;
  void FixedUpdate() override;

 private:
  std::shared_ptr<TimerTask> Add(TimerCallback callback, float interval, bool loop);
  void Tick(float dt, bool frame);
  // Drops the holes left by Remove and, with drop_over, the fired one-shot
  // tasks of the given kind, keeping order.
  void Compact(bool drop_over, bool frame);

  bool on_ = false;
  // Removed tasks leave an empty slot until the next compaction, so a
  // removal during a pass moves no task and none misses its tick.
  std::vector<std::shared_ptr<TimerTask>> tasks_;
  std::size_t holes_ = 0;
  int passes_ = 0;
};

}  // namespace App
