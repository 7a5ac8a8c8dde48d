#include "platform/engine/library_thread.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "platform/engine/error.h"
#include "platform/engine/time.h"

namespace platform::engine {
namespace {

// Sums of frame lengths carry rounding; an item due within this is due.
constexpr double kEpsilon = 1e-9;

// Frame starts so far; an item is eligible at frame starts after the one it
// was posted in.
std::atomic<uint64_t> g_epoch{0};

struct Registry {
  std::mutex lock;  // held only to add, remove or copy the list
  std::vector<std::weak_ptr<LibraryThread::State>> threads;
};

Registry& Reg() {
  static Registry* r = new Registry();
  return *r;
}

}  // namespace

struct LibraryThread::State {
  struct Item {
    uint64_t epoch;
    std::function<void()> work;
  };

  std::string name;
  mutable std::mutex lock;                            // the queue, the batch and the flags; held for no work
  std::condition_variable wake;                       // the thread: a batch or the stop
  std::condition_variable done;                       // the frame start: the batch has run
  std::map<std::pair<double, uint64_t>, Item> queue;  // (due, sequence)
  std::vector<std::function<void()>> batch;
  uint64_t sequence = 0;
  bool busy = false;
  bool stop = false;
  std::thread thread;
  std::atomic<std::thread::id> id{};

  void Loop() {
    id.store(std::this_thread::get_id(), std::memory_order_release);
    std::unique_lock<std::mutex> l(lock);
    for (;;) {
      wake.wait(l, [&] { return stop || !batch.empty(); });
      if (stop) return;
      std::vector<std::function<void()>> run;
      run.swap(batch);
      l.unlock();
      for (auto& w : run) Guarded(w);
      run.clear();  // closures end outside the lock
      l.lock();
      busy = false;
      done.notify_all();
    }
  }

  // Frame start: hands the due items over and waits until they have run.
  void RunDue(double clock, uint64_t epoch) {
    std::unique_lock<std::mutex> l(lock);
    if (stop) return;
    for (auto it = queue.begin(); it != queue.end() && it->first.first <= clock + kEpsilon;) {
      if (it->second.epoch < epoch) {
        batch.push_back(std::move(it->second.work));
        it = queue.erase(it);
      } else {
        ++it;
      }
    }
    if (batch.empty()) return;
    busy = true;
    wake.notify_one();
    done.wait(l, [&] { return !busy || stop; });
  }
};

LibraryThread::LibraryThread(std::string name) : state_(std::make_shared<State>()) {
  state_->name = std::move(name);
  state_->thread = std::thread([s = state_] { s->Loop(); });
  auto& r = Reg();
  std::lock_guard<std::mutex> g(r.lock);
  r.threads.push_back(state_);
}

LibraryThread::~LibraryThread() {
  {
    auto& r = Reg();
    std::lock_guard<std::mutex> g(r.lock);
    std::erase_if(r.threads, [&](const std::weak_ptr<State>& w) {
      auto s = w.lock();
      return !s || s == state_;
    });
  }
  std::map<std::pair<double, uint64_t>, State::Item> dropped;
  {
    std::lock_guard<std::mutex> g(state_->lock);
    state_->stop = true;
    dropped.swap(state_->queue);
  }
  state_->wake.notify_all();
  state_->done.notify_all();
  if (state_->thread.get_id() == std::this_thread::get_id())
    state_->thread.detach();
  else
    state_->thread.join();
}

const std::string& LibraryThread::name() const { return state_->name; }

void LibraryThread::Post(double delaySeconds, std::function<void()> work) {
  if (!work) return;
  double due = detail::LibraryClock() + std::max(0.0, delaySeconds);
  uint64_t epoch = g_epoch.load(std::memory_order_acquire);
  std::lock_guard<std::mutex> g(state_->lock);
  if (state_->stop) return;
  state_->queue.emplace(std::make_pair(due, state_->sequence++), State::Item{epoch, std::move(work)});
}

size_t LibraryThread::pending() const {
  std::lock_guard<std::mutex> g(state_->lock);
  return state_->queue.size() + state_->batch.size();
}

bool LibraryThread::IsCurrent() const {
  return state_->id.load(std::memory_order_acquire) == std::this_thread::get_id();
}

double detail::LibraryClock() { return Time::unscaledTimeAsDouble(); }

size_t detail::PendingLibraryWork() {
  std::vector<std::shared_ptr<LibraryThread::State>> threads;
  {
    auto& r = Reg();
    std::lock_guard<std::mutex> g(r.lock);
    for (auto& w : r.threads)
      if (auto s = w.lock()) threads.push_back(std::move(s));
  }
  size_t n = 0;
  for (auto& s : threads) {
    std::lock_guard<std::mutex> g(s->lock);
    n += s->queue.size() + s->batch.size();
  }
  return n;
}

void detail::RunDueLibraryWork(double clock) {
  uint64_t epoch = g_epoch.fetch_add(1, std::memory_order_acq_rel) + 1;
  std::vector<std::shared_ptr<LibraryThread::State>> threads;
  {
    auto& r = Reg();
    std::lock_guard<std::mutex> g(r.lock);
    for (auto& w : r.threads)
      if (auto s = w.lock()) threads.push_back(std::move(s));
  }
  for (auto& s : threads) {
    // A library thread never waits for itself.
    if (s->id.load(std::memory_order_acquire) == std::this_thread::get_id()) continue;
    s->RunDue(clock, epoch);
  }
}

}  // namespace platform::engine
