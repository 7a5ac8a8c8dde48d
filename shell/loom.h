#pragma once
// The shell's main-thread dispatcher: any thread hands it actions to run on
// the main thread at the next frame (or after a delay of game time), and the
// main thread hands it worker jobs, run on a pool with a cap on how many run
// at once. It lives on a scene object of its own, "Loom", made on first use.
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/component.h"

namespace App {

class Loom : public platform::engine::Behaviour {
 public:
  using Action = std::function<void()>;

  struct DelayedQueueItem {
    // Due time in seconds of the game clock.
    float time = 0;
    Action action;
  };

  Loom();
  ~Loom() override;

  // The current dispatcher; on the main thread during play it is made when
  // there is none.
  static std::shared_ptr<Loom> Current();

  // Cap on worker jobs at once (8 at start); a value below 1 is refused.
  static int maxThreads();
  static void set_maxThreads(int value);
  // Worker jobs handed out and not yet finished.
  static int numThreads();

  // Runs action on the main thread at the next frame's drain, after the
  // actions queued before it. Open to every thread once a dispatcher exists.
  // With no dispatcher and no game playing there is nowhere to queue:
  // std::runtime_error. During play, work queued from another thread while
  // the dispatcher is gone is held for the next one that player makes; it
  // never reaches a later player. A missing action is refused
  // (std::invalid_argument).
  static void QueueOnMainThread(Action action) { QueueOnMainThread(std::move(action), 0.0f); }
  // With time other than 0 (main thread only): at the first drain at which
  // the game clock has reached its reading now plus time.
  static void QueueOnMainThread(Action action, float time);

  // Runs a on a pool worker; waits in 1 ms steps while maxThreads jobs are
  // under way. The job's errors are dropped.
  static void RunAsync(Action a);

  // What waits to run on the main thread, for long runs (main thread only):
  // actions for the next drain, delayed actions, work held for the next
  // dispatcher, and the queueing threads' shards.
  struct Backlog {
    std::size_t actions = 0, delayed = 0, held = 0, shards = 0;
  };
  static Backlog Queued();

  // Drops all work queued on this dispatcher and not yet run (main thread).
  void Clear();

  void Awake() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;

  // The queues are shared with threads that are queueing while the main
  // thread destroys the dispatcher, so they outlive the component.
  struct Queues;

 private:
  static void Initialize();
  static void Publish(const std::shared_ptr<Loom>& loom);
  void Unpublish();
  void Drain();

  std::shared_ptr<Queues> queues_;
  // Batches of the drain; main thread only, reused every frame.
  std::vector<Action> current_actions_;
  std::vector<DelayedQueueItem> current_delayed_;
  bool draining_ = false;
  // Set by Clear during a drain: the rest of the running batch is dropped.
  bool batch_dropped_ = false;
};

}  // namespace App
