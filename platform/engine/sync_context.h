#pragma once
// Work handed to the main thread from any thread. Posted work and engine
// messages share one queue, run in posting order in the first phase of the
// next frame; work posted while the queue drains waits for the frame after.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace platform::engine {

class GameObject;

class SynchronizationContext {
 public:
  // Posts to the main thread's context, from any thread.
  static void Post(std::function<void()> work);
  // Work waiting for the next drain.
  static size_t pending();

  // The calling thread's current context: the main thread's on the main
  // thread, none on every other thread. A run without a main-thread context
  // (the host's --no-sync-context) has none anywhere; engine messages and
  // Post still reach the main thread then.
  static const SynchronizationContext* Current();
  static void SetMainContextCurrent(bool on);
  static bool mainContextCurrent();

  // Work runs later on the context's thread, once per post; never waits.
  void PostAsync(std::function<void()> work) const;

 private:
  SynchronizationContext() = default;
};

class EngineMessages {
 public:
  // Delivered to the active scene object named `objectName` (hidden ones
  // included), to its first behaviour with a handler for `method`. A missing
  // object or handler is logged as a warning.
  // Costs no allocation beyond `arg` once the two names have been seen.
  static void Send(std::string_view objectName, std::string_view method, std::string arg);
  // The object a message to `objectName` would reach now, or null.
  static std::shared_ptr<GameObject> Receiver(std::string_view objectName);
};

namespace detail {
// Runs what was queued before the call, each item guarded (player only).
void DrainMainQueue();
}  // namespace detail

}  // namespace platform::engine
