// Timer service and dispatcher throughput against plain baselines.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <random>
#include <thread>
#include <vector>

#include "platform/engine/main_thread.h"
#include "platform/engine/object.h"
#include "platform/engine/time.h"
#include "shell/loom.h"
#include "shell/timer_manager.h"

namespace {

using App::Loom;
using App::TimerManager;
using App::TimerTask;
using platform::engine::MakeObject;

constexpr int kTasks = 10000;
// Far beyond any run, so the pass measures advancing, not callbacks.
constexpr float kLongInterval = 1e9f;

std::shared_ptr<TimerManager> MakeService(std::vector<std::shared_ptr<TimerTask>>* handles, long* fired) {
  auto tm = MakeObject<TimerManager>();
  tm->Begin();
  for (int i = 0; i < kTasks; ++i) {
    auto t = tm->Loop([fired] { ++*fired; }, kLongInterval + float(i));
    if (handles) handles->push_back(t);
  }
  return tm;
}

void BM_TimerFixedStep10k(benchmark::State& state) {
  long fired = 0;
  auto tm = MakeService(nullptr, &fired);
  for (auto _ : state) tm->FixedUpdate();
  benchmark::DoNotOptimize(fired);
  state.SetItemsProcessed(state.iterations() * kTasks);
}
BENCHMARK(BM_TimerFixedStep10k);

// The same arithmetic over plain floats: gather, compare, carry the excess.
void BM_PlainFloatLoop10k(benchmark::State& state) {
  std::vector<float> elapsed(kTasks, 0.0f);
  std::vector<float> interval(kTasks);
  for (int i = 0; i < kTasks; ++i) interval[i] = kLongInterval + float(i);
  long fired = 0;
  const float dt = platform::engine::Time::fixedDeltaTime();
  for (auto _ : state) {
    for (int i = 0; i < kTasks; ++i) {
      elapsed[i] += dt;
      if (elapsed[i] > interval[i]) {
        elapsed[i] -= interval[i];
        ++fired;
      }
    }
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(fired);
  state.SetItemsProcessed(state.iterations() * kTasks);
}
BENCHMARK(BM_PlainFloatLoop10k);

// Removing every task once, in random order (argument 1) or in creation
// order (0). Only the removals are timed.
void BM_TimerRemoveAll10k(benchmark::State& state) {
  std::mt19937 rng(42);
  for (auto _ : state) {
    long fired = 0;
    std::vector<std::shared_ptr<TimerTask>> handles;
    auto tm = MakeService(&handles, &fired);
    if (state.range(0)) std::shuffle(handles.begin(), handles.end(), rng);
    const auto start = std::chrono::steady_clock::now();
    for (auto& h : handles) tm->Remove(h);
    const auto stop = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(tm->count());
    state.SetIterationTime(std::chrono::duration<double>(stop - start).count());
  }
}
BENCHMARK(BM_TimerRemoveAll10k)->ArgName("random")->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMicrosecond);

constexpr int kProducers = 8;
constexpr long kActions = 1000000;

// Producers queue while the main thread drains, until every action ran.
template <class Queue, class Drain>
void RunProducers(Queue queue, Drain drain, std::atomic<long>& ran) {
  std::vector<std::thread> producers;
  for (int p = 0; p < kProducers; ++p)
    producers.emplace_back([&queue, &ran] {
      for (long i = 0; i < kActions / kProducers; ++i) queue([&ran] { ran.fetch_add(1, std::memory_order_relaxed); });
    });
  while (ran.load(std::memory_order_relaxed) < kActions) drain();
  for (auto& t : producers) t.join();
}

void BM_LoomQueue1MFrom8Threads(benchmark::State& state) {
  platform::engine::MainThread::Set();
  auto loom = MakeObject<Loom>();
  loom->Awake();  // publishes it as the current dispatcher
  for (auto _ : state) {
    std::atomic<long> ran{0};
    RunProducers([](Loom::Action a) { Loom::QueueOnMainThread(std::move(a)); }, [&] { loom->Update(); }, ran);
  }
  loom->OnDestroy();
  state.SetItemsProcessed(state.iterations() * kActions);
}
BENCHMARK(BM_LoomQueue1MFrom8Threads)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline: one mutex-guarded vector, swapped out by the drain.
void BM_MutexVectorSwap1MFrom8Threads(benchmark::State& state) {
  std::mutex lock;
  std::vector<std::function<void()>> queue;
  std::vector<std::function<void()>> batch;
  for (auto _ : state) {
    std::atomic<long> ran{0};
    RunProducers(
        [&](std::function<void()> a) {
          std::lock_guard<std::mutex> hold(lock);
          queue.push_back(std::move(a));
        },
        [&] {
          batch.clear();
          {
            std::lock_guard<std::mutex> hold(lock);
            batch.swap(queue);
          }
          for (auto& a : batch) a();
        },
        ran);
  }
  state.SetItemsProcessed(state.iterations() * kActions);
}
BENCHMARK(BM_MutexVectorSwap1MFrom8Threads)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
