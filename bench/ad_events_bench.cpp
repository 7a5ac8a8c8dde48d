// Ad events from the library's thread to the ad's handlers on the main
// thread: event texts sent as engine messages to the hidden receiver, frames
// stepped as fast as they go until every event has been handled. Then what
// the whole road allocates per event, counted over a batch sent at once and
// drained by the frames it needs: the event's own text is one allocation,
// anything above it is the road's.
#include <benchmark/benchmark.h>

#include <atomic>
#include <string>
#include <thread>

#include "bench/alloc_counter.h"
#include "mediation/internal.h"
#include "platform/engine/log.h"
#include "platform/engine/sync_context.h"
#include "platform/engine/player.h"

namespace {

using namespace Talvoren::Mediation;
namespace eng = platform::engine;

class NullBridge : public ITalvorenPlatformBridge {
 public:
  void Initialize(std::shared_ptr<const TalvorenPlatformInitOptions>, InitSuccessCallback, ErrorCallback) override {}
  void LoadRewardVideoAd(TalvorenAdRequestPtr, AdHandleCallback, ErrorCallback) override {}
  bool ShowRewardVideoAd(TalvorenPlatformAdHandlePtr) override { return true; }
  void DestroyAd(TalvorenPlatformAdHandlePtr) override {}
  bool IsAdValid(TalvorenPlatformAdHandlePtr) override { return true; }
  NullableText GetSdkVersion() override { return std::nullopt; }
};

void BM_AdEvents(benchmark::State& state) {
  eng::Log::SetStderr(false);
  eng::Player player(eng::PlayerSettings{0, false, 1});
  Internal::ResetDispatcherForTesting();
  Internal::ResetRouterForTesting();
  Internal::CaptureOstrelSynchronizationContext();
  auto ad = Internal::CreateRewardVideoAd(std::make_shared<NullBridge>(), Internal::MakeHandle(std::string("ad-1")),
                                          1001);
  player.Step();  // the receiver object wakes
  long handled = 0;
  ad->Clicked.Add([&handled] { ++handled; });
  ad->RewardVerified.Add([&handled](TalvorenRewardVerificationEventArgsPtr) { ++handled; });
  const std::string click = R"({"handle":"ad-1","eventName":"click","adType":"rewardVideo"})";
  const std::string reward =
      R"({"handle":"ad-1","eventName":"reward","adType":"rewardVideo","data":{"rewardVerify":true,"rewardAmount":1,"rewardName":"reward","code":0,"message":""}})";
  constexpr long kBatch = 1000;
  long total = 0;
  for (auto _ : state) {
    const long want = handled + kBatch;
    std::thread library([&] {
      for (long i = 0; i < kBatch; ++i)
        eng::EngineMessages::Send(kTalvorenEventReceiverName, kTalvorenEventMethod, (i & 1) ? reward : click);
    });
    while (handled < want) player.Step();
    library.join();
    total += kBatch;
  }
  state.SetItemsProcessed(total);

  // Frames that find nothing to do allocate for themselves, so the count is
  // taken where each frame has work.
  constexpr long kCounted = 10000;
  const long want = handled + kCounted;
  const long before = bench::g_allocs.load();
  std::thread([&] {
    for (long i = 0; i < kCounted; ++i)
      eng::EngineMessages::Send(kTalvorenEventReceiverName, kTalvorenEventMethod, (i & 1) ? reward : click);
  }).join();
  while (handled < want) player.Step();
  state.counters["allocs_per_event"] = double(bench::g_allocs.load() - before) / double(kCounted);
  ad->Destroy();
  player.DestroyScene();
  Internal::ResetRouterForTesting();
  Internal::ResetDispatcherForTesting();
}
BENCHMARK(BM_AdEvents)->UseRealTime();

}  // namespace
