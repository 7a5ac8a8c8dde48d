#include <stdexcept>

#include "platform/engine/component.h"
#include "platform/lua/function.h"
#include "platform/lua/registry.h"
#include "shell/loom.h"
#include "shell/wrap_loom.h"

namespace App {

void WrapLoom(platform::lua::Registry& r) {
  r.cls<Loom>("App.Loom")
      .summary("The main-thread dispatcher: work queued from any thread, with an optional delay, and worker jobs.")
      .base<platform::engine::Behaviour>()
      .prop("Current", &Loom::Current)
      .prop("maxThreads", &Loom::maxThreads, &Loom::set_maxThreads)
      .staticMethod(
          "QueueOnMainThread", [](Loom::Action action) { Loom::QueueOnMainThread(std::move(action)); },
          [](Loom::Action action, float time) { Loom::QueueOnMainThread(std::move(action), time); })
      // The Lua state belongs to the main thread: a script cannot hand a
      // function to a worker. A missing action goes to the pool like any job.
      .staticMethod("RunAsync",
                    [](platform::lua::Function a) {
                      if (a) throw std::invalid_argument("a Lua function cannot run on a worker thread");
                      Loom::RunAsync(nullptr);
                    })
      .method("Clear", &Loom::Clear);

  r.cls<Loom::DelayedQueueItem>("App.Loom.DelayedQueueItem")
      .summary("Work queued for the main thread with a delay.")
      .ctor<>()
      .field("time", &Loom::DelayedQueueItem::time)
      .field("action", &Loom::DelayedQueueItem::action);
}

}  // namespace App
