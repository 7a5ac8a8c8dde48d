#pragma once
// A thread of a simulated outside library (store, ads, OAID, ...). Work is
// posted with a delay in the player's clock: the unscaled frame time, which
// is simulated unless the player runs in real time. At the start of each
// frame, before the main-thread queue drains, the player hands every due
// item to its library's thread and waits until that thread has run it, so
// whatever the library posts to the main thread arrives in that very frame,
// at the same frame in every headless run. Libraries run one after another
// in the order their threads were made.
#include <functional>
#include <memory>
#include <string>

namespace platform::engine {

class LibraryThread {
 public:
  explicit LibraryThread(std::string name);
  // Stops the thread; work not yet run is dropped.
  ~LibraryThread();
  LibraryThread(const LibraryThread&) = delete;
  LibraryThread& operator=(const LibraryThread&) = delete;

  const std::string& name() const;

  // From any thread: runs `work` on this thread at the first frame start
  // whose clock is at least `delaySeconds` past the clock now (negative
  // counts as 0). Work posted while the frame start runs waits for the next
  // frame, so a zero delay always means "at the next frame". Errors that
  // escape `work` are reported to the engine log. Items due at the same time
  // run in posting order.
  void Post(double delaySeconds, std::function<void()> work);

  // Items posted and not yet run.
  size_t pending() const;
  // True on this library's own thread.
  bool IsCurrent() const;

  struct State;

 private:
  std::shared_ptr<State> state_;
};

namespace detail {
// Runs, on their threads, every library item due at `clock`, waiting for
// each; the player calls it at the start of each frame (tests may too).
void RunDueLibraryWork(double clock);
// The clock that Post measures delays from: the player's unscaled time.
double LibraryClock();
// Items posted and not yet run, over every library thread.
size_t PendingLibraryWork();
}  // namespace detail

}  // namespace platform::engine
