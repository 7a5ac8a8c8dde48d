// Handlers added and removed from many threads at once: none is lost, none
// is left behind.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "shell/game.h"

namespace App {
namespace {

TEST(GameEventsThreads, ConcurrentAddAndRemoveLoseNothing) {
  using Handler = Game::LifecycleEvent::Handler;
  auto& ev = Game::gameDestroyDelegate();
  ev.Clear();
  constexpr int kThreads = 8, kPerThread = 200;
  std::atomic<int> calls{0};
  std::vector<std::vector<Handler>> kept(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      std::vector<Handler> mine;
      for (int i = 0; i < kPerThread; ++i) {
        mine.emplace_back([&] { calls.fetch_add(1); });
        ev.Add(mine.back());
      }
      // Take every other one out again, also while the others still add.
      for (int i = 0; i < kPerThread; i += 2) ev.Remove(mine[i]);
      for (int i = 1; i < kPerThread; i += 2) kept[t].push_back(mine[i]);
    });
  for (auto& th : threads) th.join();
  EXPECT_EQ(ev.size(), size_t(kThreads * kPerThread / 2));
  ev.Invoke();
  EXPECT_EQ(calls.load(), kThreads * kPerThread / 2);
  for (auto& list : kept)
    for (auto& h : list) ev.Remove(h);
  EXPECT_TRUE(ev.empty());
}

}  // namespace
}  // namespace App
