// Dispatcher and worker jobs under real threads; CI also runs these under
// ThreadSanitizer.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/destroy.h"
#include "platform/engine/main_thread.h"
#include "player_fixture.h"
#include "shell/loom.h"

namespace App {
namespace {

using namespace std::chrono_literals;
using platform::engine::DestroyImmediate;
using platform::engine::MainThread;

class LoomThreadsTest : public testing::PlayerTest {
 protected:
  // Steps until done() holds; fails after about 10 s.
  template <class F>
  void StepUntil(F done) {
    for (int i = 0; i < 10000 && !done(); ++i) {
      Step();
      std::this_thread::sleep_for(1ms);
    }
    ASSERT_TRUE(done());
  }
  static void WaitNoJobs() {
    for (int i = 0; i < 10000 && Loom::numThreads() != 0; ++i) std::this_thread::sleep_for(1ms);
    ASSERT_EQ(Loom::numThreads(), 0);
  }
};

TEST_F(LoomThreadsTest, EightThreadsLoseNothingAndKeepEachThreadsOrder) {
  ASSERT_NE(Loom::Current(), nullptr);
  constexpr int kThreads = 8, kEach = 5000;
  std::vector<std::vector<int>> seen(kThreads);  // main thread only
  std::atomic<int> off_main{0};
  std::atomic<int> ran{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i)
        Loom::QueueOnMainThread([&, t, i] {
          if (!MainThread::IsCurrent()) ++off_main;
          seen[t].push_back(i);
          ++ran;
        });
    });
  StepUntil([&] { return ran.load() == kThreads * kEach; });
  for (auto& th : threads) th.join();
  Step(2);
  EXPECT_EQ(off_main.load(), 0);
  EXPECT_EQ(ran.load(), kThreads * kEach);
  for (int t = 0; t < kThreads; ++t) {
    ASSERT_EQ(seen[t].size(), size_t(kEach)) << "thread " << t;
    for (int i = 0; i < kEach; ++i) ASSERT_EQ(seen[t][i], i) << "thread " << t;
  }
}

// Threads take turns; each queues only after the previous one has, so the
// queuing order across threads is known and must be the running order.
TEST_F(LoomThreadsTest, RunsInQueuingOrderAcrossThreads) {
  ASSERT_NE(Loom::Current(), nullptr);
  constexpr int kThreads = 8, kRounds = 50;
  std::mutex turn_lock;
  std::condition_variable turn_changed;
  int turn = 0;
  std::vector<int> order;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int r = 0; r < kRounds; ++r) {
        std::unique_lock<std::mutex> hold(turn_lock);
        turn_changed.wait(hold, [&] { return turn % kThreads == t; });
        const int ticket = turn;
        Loom::QueueOnMainThread([&order, ticket] { order.push_back(ticket); });
        ++turn;
        turn_changed.notify_all();
      }
    });
  StepUntil([&] { return order.size() == size_t(kThreads * kRounds); });
  for (auto& th : threads) th.join();
  for (int i = 0; i < kThreads * kRounds; ++i) ASSERT_EQ(order[i], i);
}

// An action that waits for another thread's queueing would deadlock if the
// drain held the queue's lock while running it.
TEST_F(LoomThreadsTest, ActionsRunOutsideTheQueueLocks) {
  ASSERT_NE(Loom::Current(), nullptr);
  bool inner = false;
  Loom::QueueOnMainThread([&] {
    std::thread([&] { Loom::QueueOnMainThread([&] { inner = true; }); }).join();
    Loom::QueueOnMainThread([] {}, -1);
  });
  Step(2);
  EXPECT_TRUE(inner);
}

TEST_F(LoomThreadsTest, DelayedFormIsForTheMainThreadOnly) {
  ASSERT_NE(Loom::Current(), nullptr);
  bool refused = false;
  std::thread([&] {
    try {
      Loom::QueueOnMainThread([] {}, 1);
    } catch (const std::logic_error&) {
      refused = true;
    }
  }).join();
  EXPECT_TRUE(refused);
}

// Queueing threads race the main thread making and destroying dispatchers:
// nothing may touch freed memory; work of a destroyed dispatcher is dropped.
TEST_F(LoomThreadsTest, QueueingWhileTheDispatcherIsDestroyed) {
  ASSERT_NE(Loom::Current(), nullptr);
  std::atomic<bool> stop{false};
  std::atomic<long> queued{0}, ran{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      while (!stop.load()) {
        Loom::QueueOnMainThread([&ran] { ++ran; });
        ++queued;
      }
    });
  for (int round = 0; round < 200; ++round) {
    auto loom = Loom::Current();
    ASSERT_NE(loom, nullptr);
    Step();
    DestroyImmediate(loom->gameObject());
    if (round % 3 == 0) std::this_thread::sleep_for(100us);
  }
  stop = true;
  for (auto& th : threads) th.join();
  // Work held while no dispatcher existed goes to the next one.
  ASSERT_NE(Loom::Current(), nullptr);
  Step(2);
  EXPECT_GT(ran.load(), 0);
  EXPECT_LE(ran.load(), queued.load());
}

TEST_F(LoomThreadsTest, WorkQueuedWithoutADispatcherWaitsForTheNextOne) {
  DestroyImmediate(Loom::Current()->gameObject());
  bool ran = false;
  std::thread([&] { Loom::QueueOnMainThread([&] { ran = true; }); }).join();
  Step();
  EXPECT_FALSE(ran);  // no dispatcher yet
  ASSERT_NE(Loom::Current(), nullptr);
  Step();
  EXPECT_TRUE(ran);
}

// Nothing queued by another thread outlives its player: with no game
// playing the call is refused, and work held while a player's dispatcher
// was gone is dropped with that player.
TEST_F(LoomThreadsTest, NothingCarriesOverToTheNextPlayer) {
  int ran = 0;  // main thread only
  auto queueFromAnotherThread = [&] {
    std::string error;
    std::thread([&] {
      try {
        Loom::QueueOnMainThread([&ran] { ++ran; });
      } catch (const std::runtime_error& e) {
        error = e.what();
      }
    }).join();
    return error;
  };

  StopPlayer();
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(queueFromAnotherThread(), "Loom.QueueOnMainThread: no dispatcher while the game is not playing");
  StartPlayer(10);
  ASSERT_NE(Loom::Current(), nullptr);
  Step(2);
  EXPECT_EQ(ran, 0);

  DestroyImmediate(Loom::Current()->gameObject());
  EXPECT_EQ(queueFromAnotherThread(), "");  // held for this player's next dispatcher
  StopPlayer();
  StartPlayer(10);
  ASSERT_NE(Loom::Current(), nullptr);
  Step(2);
  EXPECT_EQ(ran, 0);
}

TEST_F(LoomThreadsTest, RunAsyncNeverExceedsMaxThreads) {
  Loom::set_maxThreads(3);
  std::atomic<int> active{0}, peak{0}, done{0};
  for (int i = 0; i < 24; ++i)
    Loom::RunAsync([&] {
      int now = ++active;
      int seen = peak.load();
      while (now > seen && !peak.compare_exchange_weak(seen, now)) {
      }
      std::this_thread::sleep_for(2ms);
      --active;
      ++done;
    });
  WaitNoJobs();
  Loom::set_maxThreads(8);
  EXPECT_EQ(done.load(), 24);
  EXPECT_LE(peak.load(), 3);
  EXPECT_GE(peak.load(), 2);
}

TEST_F(LoomThreadsTest, NinthJobWaitsForAFreeSlot) {
  ASSERT_EQ(Loom::maxThreads(), 8);
  std::mutex gate_lock;
  std::condition_variable gate_opened;
  bool open = false;
  std::atomic<int> finished{0};
  for (int i = 0; i < 8; ++i)
    Loom::RunAsync([&] {
      std::unique_lock<std::mutex> hold(gate_lock);
      gate_opened.wait(hold, [&] { return open; });
      ++finished;
    });
  EXPECT_EQ(Loom::numThreads(), 8);
  std::thread opener([&] {
    std::this_thread::sleep_for(50ms);
    std::lock_guard<std::mutex> hold(gate_lock);
    open = true;
    gate_opened.notify_all();
  });
  Loom::RunAsync([] {});
  EXPECT_GE(finished.load(), 1);  // returned only once a slot was free
  opener.join();
  WaitNoJobs();
  EXPECT_EQ(finished.load(), 8);
}

TEST_F(LoomThreadsTest, JobErrorsAreSwallowedAndGiveTheirSlotBack) {
  Loom::RunAsync([] { throw std::runtime_error("job failed"); });
  Loom::RunAsync([] { throw 42; });
  Loom::RunAsync(nullptr);
  WaitNoJobs();
}

TEST_F(LoomThreadsTest, ClearLeavesWorkerJobsRunning) {
  auto loom = Loom::Current();
  std::atomic<bool> release{false}, finished{false};
  Loom::RunAsync([&] {
    while (!release) std::this_thread::sleep_for(1ms);
    finished = true;
  });
  loom->Clear();
  EXPECT_EQ(Loom::numThreads(), 1);
  release = true;
  WaitNoJobs();
  EXPECT_TRUE(finished.load());
}

}  // namespace
}  // namespace App
