// Many loads from several threads in every planned outcome: each answered
// at most once and on the main thread, nothing left behind.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "tests/mediation/android_fixture.h"

namespace {

using namespace mediation_test;

TEST(AndroidBridgeStress, MixedOutcomesFromSeveralThreadsAreEachAnsweredOnce) {
  eng::Player player{eng::PlayerSettings{100, false, 1}};
  const int listenersBefore = AndroidTalvorenBridge::LiveLoadListenerCount();
  std::shared_ptr<jv::AdLibrary> lib = OpenSimulatedAndroid();
  {
    Internal::ResetDispatcherForTesting();
    Internal::CaptureOstrelSynchronizationContext();
    auto bridge = std::make_shared<AndroidTalvorenBridge>();
    const jv::AdAnswer ok{}, okInside{true, {}, {}, 0, true}, err{false, "no_fill", "x", 0, false};
    enum Kind { Later, Inside, Twice, Never, Throws, EmptyId, Kinds };
    constexpr int kLoads = 10000, kThreads = 4;
    // Plans are taken in call order, so each kind's share is known, not
    // which load gets it.
    for (int i = 0; i < kLoads; ++i) {
      switch (i % Kinds) {
        case Later: lib->PlanNextLoad({{ok}, {}, {}}); break;
        case Inside: lib->PlanNextLoad({{okInside}, {}, {}}); break;
        case Twice: lib->PlanNextLoad({{ok, err}, {}, {}}); break;
        case Never: lib->PlanNextLoad({{}, {}, {}}); break;
        case Throws: lib->PlanNextLoad({{}, std::string("java.lang.RuntimeException: boom"), {}}); break;
        case EmptyId: lib->PlanNextLoad({{okInside}, {}, std::optional<std::string>("")}); break;
      }
    }
    std::vector<std::atomic<int>> answers(kLoads);
    std::atomic<int> offMain{0}, total{0};
    auto request = TalvorenAdRequest::Builder().WithSpaceId(1).Build();
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
      threads.emplace_back([&, t] {
        for (int i = t; i < kLoads; i += kThreads) {
          auto count = [&, i] {
            if (!TalvorenSdk::IsOstrelThread()) offMain.fetch_add(1);
            answers[i].fetch_add(1);
            total.fetch_add(1);
          };
          bridge->LoadRewardVideoAd(
              request, [count](TalvorenPlatformAdHandlePtr) { count(); }, [count](TalvorenErrorPtr) { count(); });
        }
      });
    const int expected = kLoads - kLoads / Kinds - (kLoads % Kinds > Never ? 1 : 0);
    for (int frame = 0; frame < 2000 && (total.load() < expected || threads.size()); ++frame) {
      if (frame == 0) {
        for (auto& th : threads) th.join();
        threads.clear();
      }
      player.Step();
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    player.Step(3);  // a second answer would show now
    EXPECT_EQ(total.load(), expected);
    EXPECT_EQ(offMain.load(), 0);
    for (int i = 0; i < kLoads; ++i) ASSERT_LE(answers[i].load(), 1) << "load " << i;
    // The never-answered loads time out at their caller, which destroys them.
    for (auto& ad : lib->Ads())
      if (ad.state == jv::AdLibrary::AdState::Loading) bridge->DestroyAd(Internal::MakeHandle(ad.id));
    EXPECT_EQ(bridge->PendingLoadCount(), 0u);
    player.Step();
  }
  Internal::ResetDispatcherForTesting();
  player.DestroyScene();
  CloseSimulatedAndroid(lib);
  EXPECT_EQ(AndroidTalvorenBridge::LiveLoadListenerCount(), listenersBefore);
  // Every request's JSON object, listener proxy and class handle is gone.
  EXPECT_EQ(jv::JavaRegistry::Live(), jv::JavaRegistry::LiveCounts{});
}

}  // namespace
