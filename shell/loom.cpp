#include "shell/loom.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

#include "platform/engine/game_object.h"
#include "platform/engine/main_thread.h"
#include "platform/engine/player.h"
#include "platform/engine/time.h"

namespace App {

using platform::engine::MainThread;

namespace {

// The immediate queue. Each queueing thread appends to a shard of its own
// under the shard's lock, so queueing threads never wait for each other; a
// ticket from one shared counter gives the queuing order across shards. The
// drain takes every ticket handed out before it began, in ticket order.
class ImmediateQueue {
 public:
  struct Ticketed {
    uint64_t ticket;
    Loom::Action action;
  };
  struct Shard {
    std::mutex lock;
    std::vector<Ticketed> items;
    std::size_t read = 0;  // items before it are taken
    // Its thread has moved on or ended; dropped once empty.
    std::atomic<bool> abandoned{false};
  };

  std::shared_ptr<Shard> AddShard() {
    auto shard = std::make_shared<Shard>();
    std::lock_guard<std::mutex> hold(shards_lock_);
    shards_.push_back(shard);
    return shard;
  }

  void Push(Shard& shard, Loom::Action&& action) {
    std::lock_guard<std::mutex> hold(shard.lock);
    // Room first: once a ticket is out, the drain waits for its action.
    if (shard.items.size() == shard.items.capacity()) shard.items.reserve(std::max<std::size_t>(16, shard.items.size() * 2));
    const uint64_t ticket = next_ticket_.fetch_add(1, std::memory_order_acq_rel);
    shard.items.push_back(Ticketed{ticket, std::move(action)});
  }

  // Main thread only: actions queued and not yet taken.
  std::size_t Waiting() const { return std::size_t(next_ticket_.load(std::memory_order_acquire) - taken_); }
  // Shards of queueing threads, for long runs: one per thread that queued.
  std::size_t Shards() {
    std::lock_guard<std::mutex> hold(shards_lock_);
    return shards_.size();
  }

  // Main thread only: appends to out, in queuing order, every action whose
  // ticket was handed out before the call.
  void TakeAll(std::vector<Loom::Action>& out) {
    const uint64_t end = next_ticket_.load(std::memory_order_acquire);
    if (end == taken_) return;
    const std::size_t base = out.size();
    const std::size_t need = std::size_t(end - taken_);
    out.resize(base + need);
    std::size_t got = 0;
    for (;;) {
      {
        std::lock_guard<std::mutex> hold(shards_lock_);
        scan_ = shards_;
      }
      bool prune = false;
      for (auto& shard : scan_) {
        std::lock_guard<std::mutex> hold(shard->lock);
        auto& items = shard->items;
        std::size_t& read = shard->read;
        while (read < items.size() && items[read].ticket < end) {
          Ticketed& item = items[read++];
          out[base + std::size_t(item.ticket - taken_)] = std::move(item.action);
          ++got;
        }
        if (read == items.size()) {
          items.clear();
          read = 0;
          prune = prune || shard->abandoned.load(std::memory_order_relaxed);
        } else if (read > 64 && read * 2 > items.size()) {
          items.erase(items.begin(), items.begin() + std::ptrdiff_t(read));
          read = 0;
        }
      }
      if (prune) Prune();
      if (got == need) break;
      // A queueing thread holds a ticket but has not appended yet; that
      // takes a few instructions.
      std::this_thread::yield();
    }
    scan_.clear();
    taken_ = end;
  }

 private:
  void Prune() {
    std::lock_guard<std::mutex> hold(shards_lock_);
    std::erase_if(shards_, [](const std::shared_ptr<Shard>& shard) {
      if (!shard->abandoned.load(std::memory_order_relaxed)) return false;
      std::lock_guard<std::mutex> hold_shard(shard->lock);
      return shard->items.empty();
    });
  }

  alignas(64) std::atomic<uint64_t> next_ticket_{0};
  alignas(64) std::mutex shards_lock_;
  std::vector<std::shared_ptr<Shard>> shards_;
  // Main thread only.
  uint64_t taken_ = 0;
  std::vector<std::shared_ptr<Shard>> scan_;
};

}  // namespace

struct Loom::Queues {
  ImmediateQueue actions;
  std::mutex delayed_lock;
  std::vector<DelayedQueueItem> delayed;
};

namespace {

std::atomic<int> g_max_threads{8};
std::atomic<int> g_num_threads{0};
std::atomic<bool> g_initialized{false};

// Publication of the current dispatcher. Writers (the main thread) hold
// g_publish_lock and bump g_generation; queueing threads keep a copy of the
// queues per thread and only take the lock when the generation moved.
std::mutex g_publish_lock;
// Weak: the dispatcher belongs to its scene object.
std::weak_ptr<Loom> g_current;
const Loom* g_current_id = nullptr;
std::shared_ptr<Loom::Queues> g_current_queues;
// Work queued from other threads during play while the dispatcher is gone;
// the next one made by the same player takes it over. Work of an earlier
// player is dropped, never run by a later one.
std::vector<Loom::Action> g_pending;
unsigned long long g_pending_run = 0;
std::atomic<uint64_t> g_generation{1};

// Per queueing thread: the current dispatcher's queues as of a generation,
// and this thread's shard in the queues it last appended to.
struct ThreadQueues {
  uint64_t generation = 0;
  std::shared_ptr<Loom::Queues> current;
  std::shared_ptr<Loom::Queues> queues;
  std::shared_ptr<ImmediateQueue::Shard> shard;

  ~ThreadQueues() { Abandon(); }
  void Abandon() {
    if (shard) shard->abandoned.store(true, std::memory_order_relaxed);
    shard.reset();
  }
  ImmediateQueue::Shard& ShardFor(const std::shared_ptr<Loom::Queues>& q) {
    if (queues != q || !shard) {
      Abandon();
      shard = q->actions.AddShard();
      queues = q;
    }
    return *shard;
  }
};
thread_local ThreadQueues t_queues;

// The game is playing while a player runs the frame loop.
bool IsPlaying() { return platform::engine::Player::RunId() != 0; }

void Append(const std::shared_ptr<Loom::Queues>& q, Loom::Action&& action) {
  q->actions.Push(t_queues.ShardFor(q), std::move(action));
}

// Worker threads for RunAsync. A job never waits for a thread that is busy:
// a new one is started whenever more jobs wait than idle threads. The pool
// is never torn down, so a job still running at exit finds it in place.
class WorkerPool {
 public:
  static WorkerPool& Get() {
    static WorkerPool* pool = new WorkerPool();
    return *pool;
  }

  void Submit(std::function<void()> job) {
    std::unique_lock<std::mutex> hold(work_lock_);
    work_.push_back(std::move(job));
    if (work_.size() > waiting_) {
      try {
        std::thread([this] { Run(); }).detach();
      } catch (...) {
        work_.pop_back();
        throw;
      }
    } else {
      wake_.notify_one();
    }
  }

 private:
  void Run() {
    for (;;) {
      std::function<void()> job;
      {
        std::unique_lock<std::mutex> hold(work_lock_);
        ++waiting_;
        wake_.wait(hold, [this] { return !work_.empty(); });
        --waiting_;
        job = std::move(work_.front());
        work_.pop_front();
      }
      job();
    }
  }

  std::mutex work_lock_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> work_;
  std::size_t waiting_ = 0;
};

// The body of each worker item: errors are dropped without a log, and the
// slot is given back in every case.
void RunAction(Loom::Action& action) {
  try {
    if (!action) throw std::bad_function_call();
    action();
  } catch (...) {
  }
  action = nullptr;
  g_num_threads.fetch_sub(1);
}

}  // namespace

Loom::Loom() : queues_(std::make_shared<Queues>()) {}

Loom::~Loom() {
  // A dispatcher freed without its destroy callback must not stay current.
  std::lock_guard<std::mutex> hold(g_publish_lock);
  if (g_current_id != this) return;
  g_initialized.store(false);
  g_current.reset();
  g_current_id = nullptr;
  g_current_queues.reset();
  g_generation.fetch_add(1, std::memory_order_release);
}

std::shared_ptr<Loom> Loom::Current() {
  if (MainThread::IsCurrent()) Initialize();
  std::lock_guard<std::mutex> hold(g_publish_lock);
  return g_current.lock();
}

int Loom::maxThreads() { return g_max_threads.load(); }

void Loom::set_maxThreads(int value) {
  // Below 1, RunAsync would wait for ever.
  if (value < 1) throw std::invalid_argument("Loom.maxThreads must be at least 1");
  g_max_threads.store(value);
}

int Loom::numThreads() { return g_num_threads.load(); }

void Loom::Initialize() {
  if (g_initialized.load() || !IsPlaying()) return;
  g_initialized.store(true);
  auto go = platform::engine::GameObject::Create("Loom");
  Publish(go->AddComponent<Loom>());
}

void Loom::Publish(const std::shared_ptr<Loom>& loom) {
  g_initialized.store(true);
  // Work held for an earlier player is let go after the lock is released.
  std::vector<Action> stale;
  std::lock_guard<std::mutex> hold(g_publish_lock);
  if (g_current_id == loom.get()) return;
  if (g_pending_run != platform::engine::Player::RunId()) stale.swap(g_pending);
  // Held work goes first; no other thread can reach these queues before the
  // lock is released.
  if (!g_pending.empty()) {
    auto shard = loom->queues_->actions.AddShard();
    for (auto& action : g_pending) loom->queues_->actions.Push(*shard, std::move(action));
    shard->abandoned.store(true, std::memory_order_relaxed);
    g_pending.clear();
  }
  g_current = loom;
  g_current_id = loom.get();
  g_current_queues = loom->queues_;
  g_generation.fetch_add(1, std::memory_order_release);
}

void Loom::Unpublish() {
  g_initialized.store(false);
  std::shared_ptr<Queues> dropped;
  std::lock_guard<std::mutex> hold(g_publish_lock);
  if (g_current_id != this) return;
  g_current.reset();
  g_current_id = nullptr;
  dropped = std::move(g_current_queues);
  g_generation.fetch_add(1, std::memory_order_release);
}

void Loom::Awake() {
  if (auto self = std::dynamic_pointer_cast<Loom>(weak_from_this().lock())) Publish(self);
}

void Loom::OnDisable() { Unpublish(); }
void Loom::OnDestroy() { Unpublish(); }
void Loom::Update() { Drain(); }

void Loom::QueueOnMainThread(Action action, float time) {
  if (!action) throw std::invalid_argument("Loom.QueueOnMainThread: action is missing");

  if (MainThread::IsCurrent()) {
    auto loom = Current();
    if (!loom) throw std::runtime_error("Loom.QueueOnMainThread: no dispatcher while the game is not playing");
    if (time == 0) {
      Append(loom->queues_, std::move(action));
    } else {
      DelayedQueueItem item{platform::engine::Time::time() + time, std::move(action)};
      Queues& q = *loom->queues_;
      std::lock_guard<std::mutex> hold(q.delayed_lock);
      q.delayed.push_back(std::move(item));
    }
    return;
  }

  // The game clock belongs to the main thread.
  if (time != 0) throw std::logic_error("Loom.QueueOnMainThread with a delay must be called on the main thread");

  const uint64_t generation = g_generation.load(std::memory_order_acquire);
  if (t_queues.generation != generation) {
    std::lock_guard<std::mutex> hold(g_publish_lock);
    t_queues.current = g_current_queues;
    t_queues.generation = g_generation.load(std::memory_order_relaxed);
  }
  // A dispatcher destroyed since the check still has its queues (this thread
  // shares them); the action lands there and is never run, like all work
  // left in a destroyed dispatcher.
  if (t_queues.current) return Append(t_queues.current, std::move(action));

  std::shared_ptr<Queues> queues;
  std::vector<Action> stale;  // let go after the lock is released
  {
    std::lock_guard<std::mutex> hold(g_publish_lock);
    if (!g_current_queues) {
      // With no game playing there is no dispatcher to come: refuse, so
      // nothing waits for a later player.
      const unsigned long long run = platform::engine::Player::RunId();
      if (run == 0) throw std::runtime_error("Loom.QueueOnMainThread: no dispatcher while the game is not playing");
      // During play the main thread makes the next dispatcher on its next
      // read of Current; hold the work for it.
      if (g_pending_run != run) {
        stale.swap(g_pending);
        g_pending_run = run;
      }
      g_pending.push_back(std::move(action));
      return;
    }
    queues = g_current_queues;
  }
  Append(queues, std::move(action));
}

Loom::Backlog Loom::Queued() {
  Backlog b;
  std::shared_ptr<Queues> q;
  {
    std::lock_guard<std::mutex> hold(g_publish_lock);
    q = g_current_queues;
    b.held = g_pending.size();
  }
  if (q) {
    b.actions = q->actions.Waiting();
    b.shards = q->actions.Shards();
    std::lock_guard<std::mutex> hold(q->delayed_lock);
    b.delayed = q->delayed.size();
  }
  return b;
}

void Loom::RunAsync(Action a) {
  if (MainThread::IsCurrent()) Initialize();
  // Claim a slot with one atomic step, so the cap holds for callers on any
  // thread.
  int running = g_num_threads.load();
  for (;;) {
    if (running >= g_max_threads.load()) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      running = g_num_threads.load();
      continue;
    }
    if (g_num_threads.compare_exchange_weak(running, running + 1)) break;
  }
  try {
    WorkerPool::Get().Submit([action = std::move(a)]() mutable { RunAction(action); });
  } catch (...) {
    g_num_threads.fetch_sub(1);
    throw;
  }
}

void Loom::Clear() {
  if (!MainThread::IsCurrent()) throw std::logic_error("Loom.Clear must be called on the main thread");
  // Dropped actions are destroyed outside the locks.
  std::vector<Action> actions;
  std::vector<DelayedQueueItem> delayed;
  queues_->actions.TakeAll(actions);
  if (draining_) {
    batch_dropped_ = true;
  } else {
    current_actions_.clear();
    current_delayed_.clear();
  }
  {
    std::lock_guard<std::mutex> hold(queues_->delayed_lock);
    delayed.swap(queues_->delayed);
  }
}

void Loom::Drain() {
  if (draining_) return;  // never a drain inside a drain
  // An action may destroy this dispatcher; keep it alive for the pass.
  auto self = weak_from_this().lock();
  draining_ = true;
  batch_dropped_ = false;
  // What Clear dropped goes when the drain ends, also when an action's error
  // ends it: the shutdown clears the dispatcher and disposes the script
  // environment in one call, so dropped script callbacks must not wait for
  // the next frame.
  struct DrainGuard {
    Loom& loom;
    ~DrainGuard() {
      loom.draining_ = false;
      if (loom.batch_dropped_) {
        loom.current_actions_.clear();
        loom.current_delayed_.clear();
      }
      loom.batch_dropped_ = false;
    }
  } guard{*this};
  Queues& q = *queues_;

  // Leftovers of a batch that an error or Clear cut short are dropped here.
  current_actions_.clear();
  q.actions.TakeAll(current_actions_);
  // Actions run in place; Clear from inside one only marks the rest of the
  // batch dropped, so the running action is never destroyed under itself.
  for (std::size_t i = 0; i < current_actions_.size() && !batch_dropped_; ++i) current_actions_[i]();
  if (batch_dropped_) current_actions_.clear();
  batch_dropped_ = false;

  current_delayed_.clear();
  const float now = platform::engine::Time::time();
  {
    std::lock_guard<std::mutex> hold(q.delayed_lock);
    auto& delayed = q.delayed;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < delayed.size(); ++i) {
      if (now >= delayed[i].time) {
        current_delayed_.push_back(std::move(delayed[i]));
      } else {
        if (kept != i) delayed[kept] = std::move(delayed[i]);
        ++kept;
      }
    }
    delayed.resize(kept);
  }
  for (std::size_t i = 0; i < current_delayed_.size() && !batch_dropped_; ++i) current_delayed_[i].action();
}

}  // namespace App
