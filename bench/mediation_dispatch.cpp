// The ad runtime's dispatcher: an action handed over from another thread
// until it has run on the main thread, through the captured context and
// through the pump; and what the pump's drain allocates.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <thread>
#include <vector>

#include "mediation/internal.h"
#include "platform/engine/log.h"
#include "platform/engine/player.h"
#include "platform/engine/sync_context.h"

#include "bench/alloc_counter.h"

using bench::g_allocs;

namespace {

using Talvoren::Mediation::Internal;
namespace eng = platform::engine;

// The main thread is the benchmark's; `context` picks the path other threads take.
void StartDispatcher(bool context) {
  eng::Log::SetStderr(false);
  eng::SynchronizationContext::SetMainContextCurrent(context);
  Internal::ResetDispatcherForTesting();
  Internal::CaptureOstrelSynchronizationContext();
}

// One action per iteration: a second thread dispatches it, the main thread
// steps frames until it has run.
void RoundTrip(benchmark::State& state, bool context) {
  eng::Player player(eng::PlayerSettings{0, false, 1});
  StartDispatcher(context);
  std::atomic<long> asked{0}, ran{0};
  std::atomic<bool> stop{false};
  std::thread sender([&] {
    long sent = 0;
    while (!stop.load(std::memory_order_acquire)) {
      if (asked.load(std::memory_order_acquire) == sent) continue;
      ++sent;
      Internal::DispatchToOstrelThread([&ran] { ran.fetch_add(1, std::memory_order_release); });
    }
  });
  long n = 0;
  for (auto _ : state) {
    asked.store(++n, std::memory_order_release);
    while (ran.load(std::memory_order_acquire) < n) player.Step();
  }
  stop.store(true, std::memory_order_release);
  sender.join();
  player.DestroyScene();
  Internal::ResetDispatcherForTesting();
  eng::SynchronizationContext::SetMainContextCurrent(true);
  state.SetItemsProcessed(state.iterations());
}

void BM_AdDispatch_Context(benchmark::State& state) { RoundTrip(state, true); }
void BM_AdDispatch_Pump(benchmark::State& state) { RoundTrip(state, false); }
BENCHMARK(BM_AdDispatch_Context)->UseRealTime();
BENCHMARK(BM_AdDispatch_Pump)->UseRealTime();

// A batch of 10,000 queued actions drained by one pump frame. The actions
// capture nothing, so any allocation counted is the drain's own.
void BM_AdDispatch_PumpDrain(benchmark::State& state) {
  constexpr int kBatch = 10000;
  eng::Player player(eng::PlayerSettings{0, false, 1});
  StartDispatcher(false);
  auto pump = Internal::Pump();
  long allocs = 0;
  static std::atomic<long> ran{0};
  for (auto _ : state) {
    state.PauseTiming();
    std::thread([] {
      for (int i = 0; i < kBatch; ++i)
        Internal::DispatchToOstrelThread([] { ran.fetch_add(1, std::memory_order_relaxed); });
    }).join();
    long before = g_allocs.load();
    state.ResumeTiming();
    pump->Update();
    state.PauseTiming();
    allocs += g_allocs.load() - before;
    state.ResumeTiming();
  }
  player.DestroyScene();
  Internal::ResetDispatcherForTesting();
  eng::SynchronizationContext::SetMainContextCurrent(true);
  state.SetItemsProcessed(state.iterations() * kBatch);
  state.counters["allocs_per_action"] = double(allocs) / double(state.iterations() * kBatch);
}
BENCHMARK(BM_AdDispatch_PumpDrain);

}  // namespace
