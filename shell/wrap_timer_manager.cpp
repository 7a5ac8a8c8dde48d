#include "platform/engine/component.h"
#include "platform/lua/registry.h"
#include "shell/timer_manager.h"
#include "shell/timer_task.h"
#include "shell/wrap_loom.h"

namespace App {

void WrapTimerManager(platform::lua::Registry& r) {
  r.cls<TimerManager>("App.TimerManager")
      .summary("The timer service: per-frame, interval and one-shot tasks.")
      .base<platform::engine::Behaviour>()
      .prop("Instance", &TimerManager::Instance, &TimerManager::SetInstance)
      .method("Begin", &TimerManager::Begin)
      .method("Stop", &TimerManager::Stop)
      .method("Loop", &TimerManager::Loop)
      .method("Frame", &TimerManager::Frame)
      .method("Delay", &TimerManager::Delay)
      .method("Remove", &TimerManager::Remove)
      .method("Clear", &TimerManager::Clear);

  r.cls<TimerTask>("App.TimerTask")
      .summary("One task of the timer service.")
      .ctor<TimerCallback, float, bool>()
      .method("Clear", &TimerTask::Clear)
      .method("Tick", &TimerTask::Tick)
      .prop("Over", &TimerTask::Over)
      .prop("Frame", &TimerTask::Frame);
}

}  // namespace App
